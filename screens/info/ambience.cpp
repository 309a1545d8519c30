/*
 * Chooses a set of sounds for the view and fades it in and out. A change of camera or layers
 * reaches the selector, which picks a set and hands it to the controller, and this starts the
 * fades on the channels. Fades advance and spot sounds start only in the update() of controller
 * and channels, so it has to be called regularly. The channels reach the sound system through the
 * one table that ambienceSound() returns.
 */
#include "screens/info/ambience.h"

#include "app/sound_system.h"
#include "sys/time.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"

namespace {

// 0 forest, 1 water, 2 the villages' fields, 3 the whole region seen from above.
constexpr AmbienceSet kSets[kAmbienceSets] = {
    {2000, 5000, 6, 4, {7, 8, 9, 10}},
    {2000, 5000, 1, 4, {2, 3, 4, 5}},
    {2000, 5000, 11, 3, {12, 13, 14, -1}},
    {0, 0, 15, 0, {-1, -1, -1, -1}},
};

// The middle of the view in map pixels, from the camera's scroll position.
constexpr int32_t kViewMiddleX = 375;
constexpr int32_t kViewMiddleY = 360;
constexpr int32_t kAmbienceCellPixels = 36;

} // namespace

const AmbienceSet* ambienceSet(int32_t set) { return set >= 0 && set < kAmbienceSets ? &kSets[set] : nullptr; }

// Filled with the sound facade on first use. The reference lets a caller replace single functions,
// and the channels see the change at their next call.
AmbienceSound& ambienceSound() {
    static AmbienceSound sound = [] {
        AmbienceSound s;
        s.play = SoundSystem::play;
        s.playLooped = SoundSystem::playLooped;
        s.stop = SoundSystem::stop;
        s.setVolume = SoundSystem::setVolume;
        return s;
    }();
    return sound;
}

void resetAmbienceSound() {
    AmbienceSound& s = ambienceSound();
    s.play = SoundSystem::play;
    s.playLooped = SoundSystem::playLooped;
    s.stop = SoundSystem::stop;
    s.setVolume = SoundSystem::setVolume;
}

// ---- AmbienceChannel

AmbienceChannel::AmbienceChannel(int32_t set) : set_(set) {
    if (const AmbienceSet* s = ambienceSet(set)) ambienceSound().setVolume(s->background, 0.0f);
}

// The fade starts from silence, whatever the volume was before, as update() sets the volume from
// the time since this call.
void AmbienceChannel::fadeIn() {
    state_ = kFadingIn;
    fadeStart_ = fadeTimer_.elapsed();
}

void AmbienceChannel::fadeOut(bool immediately) {
    // A stopped channel stays stopped, so fading it out does not start its loop again.
    if (state_ != kStopped) state_ = kFadingOut;
    fadeStart_ = fadeTimer_.elapsed();
    if (immediately) {
        state_ = kStopped;
        if (const AmbienceSet* s = ambienceSet(set_)) ambienceSound().stop(s->background);
    }
}

void AmbienceChannel::update() {
    const AmbienceSet* s = ambienceSet(set_);
    if (!s) return;
    const AmbienceSound& sound = ambienceSound();
    const int64_t now = fadeTimer_.elapsed();
    // The share of the fade that has passed: 0.25 seconds into a fade of one second gives 0.25.
    // Above 1 the fade is over.
    const float t = float(now - fadeStart_) * fadeTimer_.secondsPerTick() / fadeDuration_;
    switch (state_) {
    case kFadingIn: {
        float volume = t;
        if (t > 1.0f) {
            state_ = kPlaying;
            // The wait for the first spot sound is counted from the end of the fade, not from its
            // start.
            lastSpot_ = spotTimer_.elapsed();
            volume = 1.0f;
        }
        // The volume is set before the loop is started, so the first update of a fade does not
        // sound at an older level.
        sound.setVolume(s->background, volume);
        sound.playLooped(s->background);
        break;
    }
    case kFadingOut:
        if (t > 1.0f) {
            state_ = kStopped;
            sound.stop(s->background);
        } else {
            sound.setVolume(s->background, 1.0f - t);
            sound.playLooped(s->background);
        }
        break;
    case kPlaying: {
        // The zoomed-out set has no spot sounds; leaving here also avoids a remainder by zero
        // below.
        if (s->spotCount <= 0) break;
        const int64_t spotNow = spotTimer_.elapsed();
        if (float(spotNow - lastSpot_) * spotTimer_.secondsPerTick() < pause_) break;
        // The remainder stays within the filled entries, so the -1 in the third set is not
        // reached.
        sound.play(s->spots[sys::rand() % s->spotCount], true);
        // A set whose pauses are equal waits exactly that long (the range would divide by zero).
        const int32_t range = s->longestPause - s->shortestPause;
        // With pauses of 2000 to 5000 the range is 3000; a random 7500 leaves 1500, so the next
        // pause is 3500 ms, or 3.5 seconds. The longest pause itself is not reached.
        const int32_t ms = s->shortestPause + (range > 0 ? sys::rand() % range : 0);
        pause_ = float(ms) * 0.001f;
        lastSpot_ = spotNow;
        break;
    }
    default: break;
    }
}

// ---- AmbienceController

AmbienceController::AmbienceController() {
    // There is no channel for kAmbienceNone, so channel() returns null for it and the callers do
    // nothing.
    for (int32_t set : {3, 2, 0, 1}) channels_[set] = std::make_unique<AmbienceChannel>(set);
}

AmbienceChannel* AmbienceController::channel(int32_t set) const {
    auto it = channels_.find(set);
    return it == channels_.end() ? nullptr : it->second.get();
}

void AmbienceController::update() {
    // Every channel is updated, not just the current one, so that the old set can finish fading
    // out while the new one fades in.
    for (auto& [set, channel] : channels_) channel->update();
}

void AmbienceController::switchSet(int32_t set, bool immediately) {
    // The old set is faded before the new one is looked at. When both are the same channel, the
    // later fadeIn() wins and the set starts again from silence.
    if (AmbienceChannel* old = channel(current_)) old->fadeOut(immediately);
    if (set == kAmbienceNone) return;
    AmbienceChannel* next = channel(set);
    if (!next) return; // anything but 0..3 and 5 changes nothing more
    next->fadeIn();
    current_ = set;
}

void AmbienceController::pause(bool immediately) {
    if (AmbienceChannel* c = channel(current_)) c->fadeOut(immediately);
}

void AmbienceController::resume() {
    if (AmbienceChannel* c = channel(current_)) {
        c->fadeOut(false);
        c->fadeIn();
    }
}

void AmbienceController::setHeld(bool held) {
    // A repeated call with the same value must not restart the fade.
    if (held == held_) return;
    held_ = held;
    if (held) pause(true);
    else resume();
}

// ---- AmbienceSelector

AmbienceSelector::AmbienceSelector() { attach(); }

void AmbienceSelector::attach() {
    listenTo(&MapCamera::get());
    listenTo(&LayerState::get());
}

AmbienceSelector::~AmbienceSelector() {
    stopListening(MapCamera::instance());
    stopListening(LayerState::instance());
}

void AmbienceSelector::notify(Observable* source, int code) {
    (void)source, (void)code;
    const MapCamera* camera = MapCamera::instance();
    // While the camera moves the choice waits; the set that plays stays until a notice arrives
    // with the camera at rest.
    if (camera && camera->moving()) return;
    update();
}

void AmbienceSelector::update() {
    const LayerState* layers = LayerState::instance();
    int32_t set = last_;
    if (layers && layers->zoomedOut()) {
        set = 3;
    } else {
        const MapCamera* camera = MapCamera::instance();
        MapGrid* grid = MapGrid::instance();
        if (!camera || !grid) return;
        const Point& scroll = camera->scroll();
        // With the scroll at 1000, 500 the middle is 1375, 860, which is cell 38, 23 at 36 pixels
        // a cell.
        const MapCell* cell = grid->cellAt((scroll.x + kViewMiddleX) / kAmbienceCellPixels, (scroll.y + kViewMiddleY) / kAmbienceCellPixels);
        // A zone outside 0..3 (damaged map pictures) keeps the set that plays.
        if (cell && cell->zone >= 0 && cell->zone < kAmbienceSets) set = cell->zone;
    }
    // Camera notices that leave the set as it is end here; passing them on would restart the fade
    // each time.
    if (set == last_) return;
    last_ = set;
    AmbienceController::get().switchSet(set, false);
}
