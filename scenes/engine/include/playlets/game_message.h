// GameMessage: the one record through which the engine and the game layer above it talk; a task
// command of a queue template is the same record followed by two more words.
#pragma once
#include <cstdint>

class CArchive;

namespace playlets {

struct GameMessage {
    int32_t code = 0;
    uint16_t objectId = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t param = 0;
    int32_t p20 = 0, p24 = 0, p28 = 0;
    int32_t flag = 0; // 1 in every client message; the wait word of a task command
    int32_t instance = 0;
    int32_t reserved[3] = {0, 0, 0};

    GameMessage() = default;
    GameMessage(uint16_t objectId, int32_t code, int32_t x, int32_t y, int32_t param, int32_t flag, int32_t p20 = 0,
                int32_t p24 = 0, int32_t p28 = 0);

    // Archive form, 50 bytes: object identifier (16-bit), code, x, y, param, p20, p24, p28, flag,
    // instance and the three reserved words (32-bit each).
    static constexpr int kArchiveBytes = 50;
    void Read(CArchive& ar);
    void Write(CArchive& ar) const;

    friend bool operator==(const GameMessage&, const GameMessage&) = default;
};

} // namespace playlets
