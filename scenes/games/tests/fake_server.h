// A server for the client's tests: a surface on the scripted back end, the built game folder,
// no fonts or sounds unless a test counts them, and a record of the games that ended.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/ograf.h"
#include "sys/window.h"

// A sound that counts its plays and, when given a list, its releases.
class CountingSound : public ISound {
public:
    // Both lists are borrowed, so they must outlive the sound; a null list turns that record off.
    CountingSound(std::string name, std::vector<std::string>* log, std::vector<std::string>* released = nullptr)
        : name_(std::move(name)), log_(log), released_(released) {}
    // Hands out this same object without counting references, so a Release through either pointer
    // ends it for both.
    int GetSelf(ISound** out) override {
        if (out) *out = this;
        return 1;
    }
    // The first call destroys the object, so it must come from new; the name is recorded before
    // the delete, while name_ still exists.
    int Release() override {
        if (released_) released_->push_back(name_);
        delete this;
        return 0;
    }
    // A looping play of "a.wav" is logged as "a.wav+loop", a single one as "a.wav".
    int Play(int loop) override {
        if (log_) log_->push_back(name_ + (loop ? "+loop" : ""));
        return 1;
    }
    int Stop() override { return 1; }
    int Pause() override { return 1; }
    int SetVolume(float) override { return 1; }
    int SetPan(float) override { return 1; }
    int SetFrequency(float) override { return 1; }
    int IsPlaying() override { return 0; }

private:
    std::string name_;
    std::vector<std::string>* log_;
    std::vector<std::string>* released_;
};

class FakeServer : public IGameServer {
public:
    // The scripted back end is chosen and reset before the window is made, and the surface needs
    // that window. Without a surface both pointers stay null.
    explicit FakeServer(bool withSurface = true) {
        sys::selectBackend(sys::BackendKind::Scripted);
        if (withSurface) {
            sys::script::reset();
            sys::WindowClass wc;
            wc.name = "scene_tests";
            wc.proc = [](sys::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) { return sys::defWindowProc(w, m, wp, lp); };
            sys::registerClass(wc);
            sys::WindowParams p;
            p.className = wc.name;
            window_ = sys::createWindow(p);
            surface_ = ogCreateScreen(window_, 0, 0, 1024, 768, 0);
        }
        folder_ = std::string(TAIGRUN_GAME_DIR) + "/";
    }
    // Undoes the constructor in reverse: the surface goes before the window it was created on.
    ~FakeServer() override {
        if (surface_) ogDestroyScreen(surface_);
        if (window_) sys::destroyWindow(window_);
        sys::script::reset();
    }
    OgSurface* getScreenSurface() override { return surface_; }
    ISoundManager* getSoundManager() override { return nullptr; }
    // The pointer stays valid only while folder_ is unchanged.
    const char* getProgramFolder() override { return folder_.c_str(); }
    const char* getText(const char* key) override { return key; }
    OgFont* getFont(const char*) override { return nullptr; }
    // The request is recorded even when sounds is off and null is returned. A sound made here
    // writes to this server's lists, so it must be released before the server is destroyed.
    ISound* createSound(const char* file, uint32_t) override {
        created.push_back(file);
        return sounds ? new CountingSound(file, &played, &released) : nullptr;
    }
    Employee* getEmployee(int32_t) override { return nullptr; }
    void endGame(int32_t game, int32_t result) override { ended.emplace_back(game, result); }

    // Read at each createSound, so it must be set before the sounds are asked for.
    bool sounds = false;
    std::vector<std::string> created, played, released;
    std::vector<std::pair<int32_t, int32_t>> ended;
    std::string folder_;

private:
    sys::Window* window_ = nullptr;
    OgSurface* surface_ = nullptr;
};
