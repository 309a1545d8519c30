/*
 * Moves a scene object's shared fields through an archive; both directions must keep the same
 * order and widths to stay readable.
 */
#include "playlets/scene_object.h"

#include "classlib/archive.h"

namespace playlets {

void SceneObject::ReadBase(CArchive& ar) {
    id = ar.ReadU16();
    name = ar.ReadString();
    x = ar.ReadI32();
    y = ar.ReadI32();
    depth = ar.ReadU16();
}

void SceneObject::WriteBase(CArchive& ar) const {
    ar.WriteU16(id);
    ar.WriteString(name);
    ar.WriteI32(x);
    ar.WriteI32(y);
    ar.WriteU16(uint16_t(depth));
}

} // namespace playlets
