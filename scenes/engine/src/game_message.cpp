/*
 * Carries a message's fields to and from an archive as plain values without tags, so Read and
 * Write must keep the same order.
 */
#include "playlets/game_message.h"

#include "classlib/archive.h"

namespace playlets {

GameMessage::GameMessage(uint16_t objectId_, int32_t code_, int32_t x_, int32_t y_, int32_t param_, int32_t flag_,
                         int32_t p20_, int32_t p24_, int32_t p28_)
    : code(code_), objectId(objectId_), x(x_), y(y_), param(param_), p20(p20_), p24(p24_), p28(p28_), flag(flag_) {}

void GameMessage::Read(CArchive& ar) {
    objectId = ar.ReadU16();
    code = ar.ReadI32();
    x = ar.ReadI32();
    y = ar.ReadI32();
    param = ar.ReadI32();
    p20 = ar.ReadI32();
    p24 = ar.ReadI32();
    p28 = ar.ReadI32();
    flag = ar.ReadI32();
    instance = ar.ReadI32();
    for (int32_t& r : reserved) r = ar.ReadI32();
}

// One 16-bit id, then twelve 32-bit values. The reserved slots are named one by one here, while
// Read loops over the array.
void GameMessage::Write(CArchive& ar) const {
    ar.WriteU16(objectId);
    for (int32_t v : {code, x, y, param, p20, p24, p28, flag, instance, reserved[0], reserved[1], reserved[2]})
        ar.WriteI32(v);
}

} // namespace playlets
