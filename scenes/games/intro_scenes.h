// The intro (the map of Russia, the Hasan map and the seasons of the area, each introduced by
// the habitat scheme) and the three outros. Each scene takes its timing from its "set" script
// and goes on to the next process at "EXIT_TIME" or on Space; Escape ends the whole chain.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/scene.h"
#include "scenes/games/game_scene.h"

// A frame of lines that converges on a rectangle, then blinks around it.
class CZoomFrame {
public:
    void setup(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t steps, uint32_t colour);
    // One pulse of drawing.
    void step();
    bool done() const { return state_ != 'A'; }
    bool active() const { return steps_ > 0; }
    void reset() { steps_ = 0; }
    char state() const { return state_; }

private:
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int32_t steps_ = 0;
    uint32_t colour_ = 0;
    char state_ = 'A';
    int32_t counter_ = 0;
};

// Random chains of movements: after a movement ends, one of those that may follow it starts
// after a delay of a few pulses.
class CMoveChain {
public:
    struct Link {
        uint16_t from, to;
    };
    void setup(playlets::Actor* actor, std::vector<Link> links, int32_t minDelay, int32_t maxDelay);
    void startFirst();
    void pulse();
    void clear() { actor_ = nullptr; }

private:
    playlets::Actor* actor_ = nullptr;
    std::vector<Link> links_;
    int32_t minDelay_ = 1, maxDelay_ = 6;
    uint16_t last_ = 0;
    int32_t wait_ = -1;
};

// The fund's mascot, walking in from the right and staying in the view as it moves.
class CMascotWalker {
public:
    static constexpr int32_t kHomeX = 900, kHomeY = 591;
    // Copies of the mascot's picture and actor of the template scene join the current scene.
    bool make(int32_t showPulse, int32_t startPulse, int32_t byePulse);
    void pulse(int32_t p);
    void remove();
    playlets::Actor* actor() const { return actor_.get(); }
    playlets::ImageObject* picture() const { return picture_; }

private:
    playlets::Scene* scene_ = nullptr;
    std::unique_ptr<playlets::Actor> actor_;
    playlets::ImageObject* picture_ = nullptr;
    CMoveChain moves_;
    int32_t show_ = 0, start_ = 0, bye_ = 0;
    int32_t lastLeft_ = 0;
    bool shown_ = false;
};

// What every scene of the chain shares: the exit time and the next process.
class CIntroScene : public CGameScene {
public:
    CIntroScene(uint16_t engineScene, int32_t next) : CGameScene(engineScene), next_(next) {}
    void HandleMessage(playlets::GameMessage* message) override;
    int32_t nextProcess() const { return next_; }

protected:
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onPulse(int32_t p) { (void)p; }
    virtual void onBeforePulse(int32_t p) { (void)p; }
    // Darkens the screen from "START_FADE" to "EXIT_TIME".
    void drawFade(int32_t p);
    // "In_shot.wav", held by the scene until it stops (the sound manager may go before the library).
    void playShot();
    playlets::Actor* actor(uint16_t id);
    // A copy of an actor (of this scene or another) listed in the current scene; the scene
    // object keeps it until removeCopies.
    playlets::Actor* copyActor(uint16_t id, uint32_t fromScene, int32_t depth);
    void removeCopies();
    void place(playlets::Actor* a, int32_t x, int32_t y, uint16_t movement, int32_t depth, bool start, bool loop);

    int32_t next_;
    int32_t exitTime_ = 0;
    int32_t startFade_ = -1;
    std::vector<std::unique_ptr<playlets::Actor>> copies_;
    ScriptSound shot_;
};

class CRussiaMap : public CIntroScene {
public:
    CRussiaMap() : CIntroScene(324, 19) {}

protected:
    CRussiaMap(uint16_t scene, int32_t next, std::array<int32_t, 4> target)
        : CIntroScene(scene, next), target_(target) {}
    void onStart() override;
    void onPulse(int32_t p) override;
    std::array<int32_t, 4> target_{876, 620, 918, 653};
    int32_t prepoint_ = 0;
    CZoomFrame zoom_;
};

class CHasanMap : public CRussiaMap {
public:
    CHasanMap() : CRussiaMap(325, 27, {420, 440, 460, 480}) {}
};

class CFirstWinter : public CIntroScene {
public:
    CFirstWinter() : CIntroScene(337, 20) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t phase_ = 0, countdown_ = 0;
};

class CScheme : public CIntroScene {
public:
    static constexpr int kNodes = 13;
    CScheme() : CIntroScene(328, 24) {}
    int32_t entry() const { return process_ - 19; }
    // The code each node shows now.
    int32_t nodeCode(int node) const { return node >= 0 && node < kNodes ? codes_[size_t(node)] : 0; }

protected:
    void onStart() override;
    void onStop() override;
    void onPulse(int32_t p) override;
    void apply(int node, int32_t code, bool wind);
    std::array<playlets::Actor*, kNodes> first_{}, second_{};
    std::array<int32_t, kNodes> codes_{};
    CZoomFrame zoom_;
    int32_t stepsFrom_ = -1, steps_ = 0;
};

class CSpring : public CIntroScene {
public:
    CSpring() : CIntroScene(334, 21) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t counter_ = 0, leapAt_ = 0;
};

class CSummer : public CIntroScene {
public:
    CSummer() : CIntroScene(336, 18) {}
    bool outroByTime() const { return process_ == 32; }
    const CMascotWalker& walker() const { return walker_; }

protected:
    void onStart() override;
    void onStop() override;
    void onBeforePulse(int32_t p) override;
    CMascotWalker walker_;
};

class CAutumn : public CIntroScene {
public:
    CAutumn() : CIntroScene(335, 22) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t kill_ = 0;
    int32_t wait539_ = 0, wait535_ = 0;
    bool alt539_ = false, alt535_ = false, killed_ = false;
};

class CWinterPanorama : public CIntroScene {
public:
    CWinterPanorama() : CIntroScene(339, 23) {}

protected:
    void onStart() override;
    void onStop() override;
    void onPulse(int32_t p) override;
    playlets::Actor* lead_ = nullptr;
    playlets::Actor* second_ = nullptr;
    int32_t maleLook_ = 0;
    bool turned_ = false, looked_ = false;
};

class CSecondWinter : public CIntroScene {
public:
    CSecondWinter() : CIntroScene(338, 1) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t hideAt_ = 0;
};

class COutroWin : public CIntroScene {
public:
    COutroWin();

protected:
    void onStart() override;
    void onStop() override;
    void onBeforePulse(int32_t p) override;
    void onPulse(int32_t p) override;
    CMascotWalker walker_;
    playlets::Actor* lead_ = nullptr;
    playlets::Actor* second_ = nullptr;
};

class COutroLose : public CIntroScene {
public:
    COutroLose() : CIntroScene(575, 1) {}

protected:
    void onStart() override;
    void onStop() override;
    void onBeforePulse(int32_t p) override;
    void onPulse(int32_t p) override;
    std::unique_ptr<playlets::Actor> mascot_;
    playlets::ImageObject* mascotPicture_ = nullptr;
    CMoveChain moves_;
    int32_t bye_ = 0;
};
