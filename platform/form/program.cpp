#include "platform/form/program.h"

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
        throw DescriptionError(e.offset(), e.problem(), where);
    }
}

}  // namespace platform
