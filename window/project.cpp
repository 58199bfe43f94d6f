#include "window/project.h"

#include <array>
#include <memory>

#include "assets/embedded.h"
#include "window/form1.h"
#include "window/form1_description.h"

namespace game {
namespace {

constexpr std::uint16_t kJapanese = 0x0411;

std::unique_ptr<platform::FormObject> createForm1(platform::FormHost& self,
                                                  platform::FormHost& programForm1) {
    return std::make_unique<Form1>(self, programForm1);
}

// The message line's face is rarely installed beyond Japanese Windows; this free one is drawn
// in the same rounded pop style.
constexpr auto kFontSubstitutes = std::to_array<platform::FontSubstitute>({
    {u"HGS創英角ﾎﾟｯﾌﾟ体", u"RocknRoll One"},
});

constexpr auto kForms = std::to_array<platform::FormDescriptor>({
    {"Form1", kForm1DescriptionId, &form1Description, &createForm1},
});

}  // namespace

platform::ProjectHeader projectHeader() {
    return {.startupObject = "Form1",
            .forms = kForms,
            .threading = platform::ThreadingModel::Single,
            .threadCount = 1,
            .locale = kJapanese,
            .icon = assets::iconIco(),
            .fontSubstitutes = kFontSubstitutes,
            .desktopId = NANTEN_APP_ID};
}

}  // namespace game
