// BorrowedObjects: a record of a scene's "fa" file naming objects of other scenes that are shown
// in this one. Attaching lists them in the current scene (they still belong to their own);
// detaching takes them off again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/byte_string.h"

class CArchive;

namespace playlets {

class Scene;

// Set while BorrowedObjects::Detach runs: a queue that ends meanwhile deletes its parent instead
// of continuing it.
extern int32_t ReleasingBorrowed;

struct BorrowedPair {
    uint16_t scene = 0;
    uint16_t object = 0;
    friend bool operator==(const BorrowedPair&, const BorrowedPair&) = default;
};

class BorrowedObjects {
public:
    // The archive form: identifier (16-bit), name (counted string), a 32-bit pair count, then the
    // pairs (scene number, object identifier; 16-bit each).
    explicit BorrowedObjects(CArchive& ar);
    explicit BorrowedObjects(uint16_t recordId) : id(recordId) {}

    void Write(CArchive& ar) const;
    // False (and nothing added) when an equal pair is listed.
    bool AddPair(const BorrowedPair& pair);
    void RemovePair(size_t index);
    void Attach();
    void Detach();

    uint16_t id = 0;
    CString name;
    std::vector<std::unique_ptr<BorrowedPair>> pairs;
};

BorrowedObjects* FindBorrowedRecord(Scene* scene, uint16_t recordId);

} // namespace playlets
