// HeroTable: the groups of speakers that a speech consults so that one group's sounds give way
// to another's. Read from the text file "hero.000": the group count on the first line, then per
// group a line of its member count and members (the first member is the group's head).
#pragma once
#include <cstdint>
#include <vector>

namespace playlets {

// What the speech control does to the samples bound to a group's head; the sound module installs
// it. Without one no sample is stopped or lowered.
class HeroSoundControl {
public:
    virtual ~HeroSoundControl() = default;
    virtual void StopSamplesOf(uint16_t head) = 0;
    virtual void LowerSamplesOf(uint16_t head, int32_t hundredthsOfDecibel) = 0;
};

class HeroTable {
public:
    struct Group {
        std::vector<uint16_t> members;
        uint8_t speaking = 0;
    };

    // Reads "hero.000" from the current folder (or the given file); nothing when it does not
    // open. Counts are bounded by what the file holds.
    void Read(const char* path = "hero.000");
    void Clear() { groups.clear(); }

    bool SameGroup(uint16_t a, uint16_t b) const;
    // The first group i for which a and the head of i share a group; -1.
    int GroupOf(uint16_t a) const;
    uint8_t IsSpeaking(uint16_t a) const;
    bool IsHeadMember(uint16_t a, uint16_t head) const;
    bool AnySpeaking() const;
    void ClearSpeaking();
    void StopGroupSounds(uint16_t speaker);
    void SetSpeaking(uint16_t speaker, bool on);

    std::vector<Group> groups;
    HeroSoundControl* sounds = nullptr;
};

extern HeroTable Heroes;

} // namespace playlets
