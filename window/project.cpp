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

constexpr auto kForms = std::to_array<platform::FormDescriptor>({
    {"Form1", kForm1DescriptionId, &form1Description, &createForm1},
});

}  // namespace

platform::ProjectHeader projectHeader() {
    return {"Form1", kForms, platform::ThreadingModel::Single, 1, kJapanese, assets::iconIco()};
}

}  // namespace game
