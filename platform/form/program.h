#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "platform/form/guid.h"
#include "platform/form/layout_model.h"
#include "platform/runtime/seam.h"

namespace platform {

enum class ThreadingModel : std::uint8_t { Single, Apartment };

// One window of the program: how to find its description and how to make its window object.
struct FormDescriptor {
    std::string_view name;
    // The stored description: its identifier, and its bytes, which live as long as the program.
    Guid descriptionId{};
    std::span<const std::uint8_t> (*description)() = nullptr;
    // self is the window the object serves; programForm1 is the window that the program-wide
    // reference names, which the start routine makes the same one.
    std::unique_ptr<FormObject> (*create)(FormHost& self, FormHost& programForm1) = nullptr;
};

// The window's layout as its stored description holds it. Throws DescriptionError, naming the
// window, when the description is missing, is not the one the identifier names, or does not
// hold together; the caller reports it and builds nothing.
FormLayout loadFormLayout(const FormDescriptor& descriptor);

// A face the program's windows may ask for that the system may lack, and a look-alike to show
// in its place.
struct FontSubstitute {
    std::u16string_view face;
    std::u16string_view standIn;
};

// What the program tells the platform at start.
struct ProjectHeader {
    std::string_view startupObject;  // a window's name; the program has no start-up procedure
    std::span<const FormDescriptor> forms;
    ThreadingModel threading = ThreadingModel::Single;
    int threadCount = 1;
    std::uint16_t locale = 0;
    std::span<const std::uint8_t> icon;  // the program's icon file (ICO), which its windows show
    std::span<const FontSubstitute> fontSubstitutes;
    std::string_view desktopId;  // the name its desktop entry goes by, without ".desktop"
};

struct StartupWindow {
    const FormDescriptor* descriptor = nullptr;
    FormLayout layout;
};

// The start-up object must be one of the program's windows, the program must ask for what
// this platform runs (one thread in the single-threaded model), and the window's description
// must hold together. Otherwise says why in one line on errors and returns nothing.
std::optional<StartupWindow> loadStartupWindow(const ProjectHeader& header, std::ostream& errors);

// Builds the start-up window, runs its load event, shows it and delivers events until the
// program ends. Returns the process exit status.
int ThunRTMain(const ProjectHeader& header, int argc, char** argv);

}  // namespace platform
