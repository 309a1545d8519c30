// The talks with the three sponsors: the partner stands in its animated scene and talks while the
// talk window asks its questions; an answer that leads to "win" wins the talk (result 1), any other
// ending, the corner button or Escape ends it with 0.
#pragma once
#include <array>
#include <memory>

#include "scenes/games/game_scene.h"
#include "scenes/games/talks_auto.h"
#include "scenes/games/talks_win.h"

struct TalkPartner {
    uint16_t scene;
    const char* file;       // under the program folder
    const char* background; // looping sound
    const char* ambient[5]; // null-ended
    const char* titleKey;
    uint16_t icon;
    int32_t box[4];
    uint16_t actor;
    int32_t x, y, depth;
    uint16_t talking, facing;
    int moveSlots; // the slots of its table of automatic movements that are filled
};

class CTalks : public CMultiScene {
public:
    static constexpr int kPartners = 3;
    static constexpr int32_t kTalkPulses = 48;

    CTalks();
    ~CTalks() override;
    void HandleMessage(playlets::GameMessage* message) override;

    static const TalkPartner& partner(int index);
    // The partner of an engine scene; -1 for another number.
    static int partnerOf(uint16_t scene);

    CTalkWin& window() { return *win_; }
    CAutoObject* partnerObject() const { return current_; }
    // Counts the talk down; at 1 the partner stops talking, once its turn to the player is done.
    static void countDown(int32_t& countdown, CAutoObject* figure);
    int32_t talkCountdown() const { return countdown_; }
    bool g9() const { return g9_; }

private:
    void onStart();
    void onLoop();
    void beginTalking();

    std::unique_ptr<CTalkWin> win_;
    std::array<std::unique_ptr<CAutoObject>, kPartners> partners_;
    CAutoObject* current_ = nullptr;
    CAutoMove* firstMove_ = nullptr;
    int partnerIndex_ = 0;
    int32_t countdown_ = 0;
    bool g9_ = false;
};
