/*
 * Loads the start-up window. loadStartupWindow checks the threading request, finds the start-up
 * descriptor by name and calls loadFormLayout, which reads the description and checks its
 * identifier.
 */
#include "platform/form/program.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/form/stored_description.h"

namespace platform {

FormLayout loadFormLayout(const FormDescriptor& descriptor) {
    const std::string where = std::string(descriptor.name) + "'s stored description";
    if (!descriptor.description)
        throw DescriptionError(0, "there is none", where);
    try {
        Description description = readDescription(descriptor.description());
        if (description.header.description != descriptor.descriptionId)
            throw DescriptionError(kDescriptionIdOffset,
                                   "identifier " + toString(description.header.description) +
                                       " is not " + toString(descriptor.descriptionId));
        return std::move(description.form);
    } catch (const DescriptionError& e) {
        // Every DescriptionError thrown in the try, including the identifier mismatch above, is
        // rethrown with the same offset and problem plus where; other exceptions pass through
        // unchanged.
        throw DescriptionError(e.offset(), e.problem(), where);
    }
}

std::optional<StartupWindow> loadStartupWindow(const ProjectHeader& header, std::ostream& errors) {
    if (header.threading != ThreadingModel::Single || header.threadCount != 1) {
        errors << "The program asks for a threading model this platform does not run.\n";
        return std::nullopt;
    }
    const auto form = std::ranges::find(header.forms, header.startupObject, &FormDescriptor::name);
    if (form == header.forms.end()) {
        errors << "The program's start-up object is none of its windows.\n";
        return std::nullopt;
    }
    try {
        // descriptor points into header.forms, so it is valid only as long as that storage is. Any
        // std::exception is reported as its message on one line.
        return StartupWindow{&*form, loadFormLayout(*form)};
    } catch (const std::exception& e) {
        errors << e.what() << '\n';
        return std::nullopt;
    }
}

}  // namespace platform
