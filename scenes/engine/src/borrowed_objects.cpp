/*
 * Lets the running scene use objects that belong to other scenes, by lists of scene and object
 * numbers. Attach adds the listed objects to CurrentScene and Detach later takes them out by the
 * same pairs, so the list should not change in between. The archive form is read and written in
 * one field order.
 */
#include "playlets/borrowed_objects.h"

#include "classlib/archive.h"
#include "playlets/game_project.h"
#include "playlets/scene.h"

namespace playlets {

int32_t ReleasingBorrowed = 0;

BorrowedObjects::BorrowedObjects(CArchive& ar) {
    id = ar.ReadU16();
    name = ar.ReadString();
    const uint32_t n = ar.ReadU32();
    // A pair is two 16-bit numbers, hence 4 bytes each; a count that fails this check leaves the
    // list empty.
    if (!ar.Holds(n, 4)) return;
    for (uint32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<BorrowedPair>();
        p->scene = ar.ReadU16();
        p->object = ar.ReadU16();
        pairs.push_back(std::move(p));
    }
}

void BorrowedObjects::Write(CArchive& ar) const {
    ar.WriteU16(id);
    ar.WriteString(name);
    ar.WriteU32(uint32_t(pairs.size()));
    for (const auto& p : pairs) {
        ar.WriteU16(p->scene);
        ar.WriteU16(p->object);
    }
}

bool BorrowedObjects::AddPair(const BorrowedPair& pair) {
    for (const auto& p : pairs)
        if (*p == pair) return false;
    pairs.push_back(std::make_unique<BorrowedPair>(pair));
    return true;
}

void BorrowedObjects::RemovePair(size_t index) {
    if (index < pairs.size()) pairs.erase(pairs.begin() + long(index));
}

void BorrowedObjects::Attach() {
    Scene* current = CurrentScene;
    if (!current) return;
    for (const auto& p : pairs) {
        Scene* from = GetScene(p->scene);
        // Loading another scene may not change which scene runs.
        CurrentScene = current;
        SceneObject* o = FindSceneObject(from, p->object, 0);
        // An object number the current scene already has is passed over, so attaching again does
        // not add it twice.
        if (!o || from == current || FindSceneObject(current, p->object, 0)) continue;
        o->ResetState();
        current->AddObject(o, true);
    }
}

void BorrowedObjects::Detach() {
    Scene* current = CurrentScene;
    if (!current) return;
    ReleasingBorrowed = 1;
    for (const auto& p : pairs) {
        SceneObject* o = FindSceneObject(current, p->object, 0);
        // Objects the scene owns stay in it, even if a pair names their number.
        if (!o || current->Owns(o)) continue;
        o->ResetState();
        current->RemoveObject(o);
    }
    ReleasingBorrowed = 0;
}

BorrowedObjects* FindBorrowedRecord(Scene* scene, uint16_t recordId) {
    if (!scene) return nullptr;
    for (const auto& r : scene->borrowedRecords)
        if (r->id == recordId) return r.get();
    return nullptr;
}

} // namespace playlets
