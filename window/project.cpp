#include "window/project.h"

#include <array>
#include <memory>

#include "window/description.h"
#include "window/form1.h"
#include "window/layout.h"

namespace game {
namespace {

constexpr std::uint16_t kJapanese = 0x0411;

std::unique_ptr<platform::FormObject> createForm1(platform::FormHost& self,
                                                  platform::FormHost& programForm1) {
    return std::make_unique<Form1>(self, programForm1);
}

constexpr std::array<platform::FormDescriptor, 1> kForms{{
    {"Form1", &form1Layout, &createForm1, kForm1DescriptionId, &form1Description},
}};

constexpr platform::ProjectHeader kHeader{
    "Form1", kForms, platform::ThreadingModel::Single, 1, kJapanese,
};

}  // namespace

const platform::ProjectHeader& projectHeader() {
    return kHeader;
}

}  // namespace game
