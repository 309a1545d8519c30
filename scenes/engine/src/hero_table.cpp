/*
 * Holds groups of hero numbers read from a text file and notes which groups are speaking. Samples
 * are stopped or lowered through a group's first member, which stands for the whole group. With no
 * sounds object set, the speaking flags still work.
 */
#include "playlets/hero_table.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "classlib/text_file.h"
#include "playlets/engine.h"
#include "sys/files.h"

namespace playlets {

HeroTable Heroes;

namespace {

// The whole numbers of a line, in order; the first non-number ends it.
std::vector<long> numbersOf(const CString& line) {
    std::vector<long> out;
    const char* p = line.c_str();
    char* end = nullptr;
    for (;;) {
        // strtol leaves end at p when it finds no number, which stops the loop at the line's end
        // or at other text.
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out.push_back(v);
        p = end;
    }
    return out;
}

} // namespace

// A null path or failed open keeps the old groups; once the file opens they are dropped. The first
// line gives the number of groups, then a line such as "3 10 11" yields the members {10, 11, 0}.
void HeroTable::Read(const char* path) {
    CStdioFile f;
    if (!path || !f.Open(ResolveDataPath(path).c_str(), CFile::modeRead)) return;
    groups.clear();
    const uint64_t fileBytes = f.GetLength();
    CString line;
    if (!f.ReadString(line)) return;
    const std::vector<long> head = numbersOf(line);
    const long count = head.empty() ? 0 : head[0];
    for (long g = 0; g < count && f.ReadString(line); ++g) {
        const std::vector<long> n = numbersOf(line);
        Group group;
        // Announced members beyond the line stay 0; the count cannot exceed the file's size.
        const long members = n.empty() ? 0 : n[0];
        if (members > 0) group.members.assign(size_t(std::min<uint64_t>(uint64_t(members), fileBytes)), 0);
        for (size_t i = 0; i < group.members.size() && i + 1 < n.size(); ++i) group.members[i] = uint16_t(n[i + 1]);
        groups.push_back(std::move(group));
    }
}

bool HeroTable::SameGroup(uint16_t a, uint16_t b) const {
    for (const Group& g : groups) {
        bool hasA = false, hasB = false;
        for (uint16_t m : g.members) {
            hasA = hasA || m == a;
            hasB = hasB || m == b;
        }
        if (hasA && hasB) return true;
    }
    return false;
}

// A group matches when a shares any group with its first member, so the result need not list a
// itself: with {2, 5} and {1, 2, 3}, hero 3 gives index 0.
int HeroTable::GroupOf(uint16_t a) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (!groups[i].members.empty() && SameGroup(a, groups[i].members[0])) return int(i);
    return -1;
}

uint8_t HeroTable::IsSpeaking(uint16_t a) const {
    const int g = GroupOf(a);
    return g < 0 ? 0 : groups[size_t(g)].speaking;
}

bool HeroTable::IsHeadMember(uint16_t a, uint16_t head) const {
    for (const Group& g : groups) {
        // Only the first group with this head is examined; a later one with the same head is not
        // reached.
        if (g.members.empty() || g.members[0] != head) continue;
        for (uint16_t m : g.members)
            if (m == a) return true;
        return false;
    }
    return false;
}

bool HeroTable::AnySpeaking() const {
    for (const Group& g : groups)
        if (g.speaking) return true;
    return false;
}

void HeroTable::ClearSpeaking() {
    for (Group& g : groups) g.speaking = 0;
}

// Samples stop for each group whose head shares a group with speaker, but the flag is cleared only
// in the one GroupOf finds.
void HeroTable::StopGroupSounds(uint16_t speaker) {
    if (sounds) {
        for (const Group& g : groups)
            if (!g.members.empty() && SameGroup(speaker, g.members[0])) sounds->StopSamplesOf(g.members[0]);
    }
    const int g = GroupOf(speaker);
    if (g >= 0) groups[size_t(g)].speaking = 0;
}

void HeroTable::SetSpeaking(uint16_t speaker, bool on) {
    const int g = GroupOf(speaker);
    if (g < 0) return;
    groups[size_t(g)].speaking = on ? 1 : 0;
    // Any other speaker makes the third group give way: 10 dB quieter, and no longer speaking.
    if (on && g != 2 && groups.size() > 2) {
        if (sounds && !groups[2].members.empty()) sounds->LowerSamplesOf(groups[2].members[0], 1000);
        groups[2].speaking = 0;
    }
}

} // namespace playlets
