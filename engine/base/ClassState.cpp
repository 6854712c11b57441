/*
 * Runs through the listed fields in order, resetting each or collecting those with a dump.
 */
#include "engine/base/ClassState.h"

namespace engine {

void ClassState::Reset() const {
    for (const Field& f : fields_) f.reset();
}

nlohmann::json ClassState::ToJson() const {
    nlohmann::json out;
    for (const Field& f : fields_)
        if (f.dump) out[f.name] = f.dump();
    return out;
}

} // namespace engine
