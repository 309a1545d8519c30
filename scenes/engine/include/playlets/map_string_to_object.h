// CMapStringToObject: a map from text to a 16-bit value, which the data tools use as a set of
// file names. A hash table (17 buckets unless set otherwise) of chains, new entries at the head
// of their chain, entries taken from blocks. Keys compare case-sensitively.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/byte_string.h"
#include "classlib/object.h"

class CArchive;

namespace playlets {

class CMapStringToObject : public CObject {
public:
    struct Assoc {
        Assoc* next = nullptr;
        uint32_t hash = 0;
        CString key;
        uint16_t value = 0;
    };
    using Position = Assoc*;

    explicit CMapStringToObject(size_t blockSize = 10);
    CMapStringToObject(const CMapStringToObject&) = delete;
    CMapStringToObject& operator=(const CMapStringToObject&) = delete;

    static uint32_t HashKey(const CString& key);

    size_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // The value's place for the key, made (with value 0) when missing.
    uint16_t& operator[](const CString& key);
    bool Lookup(const CString& key, uint16_t& value) const;
    bool RemoveKey(const CString& key);
    void RemoveAll();
    // Iteration in bucket order, then chain order.
    Position GetStartPosition() const;
    void GetNextAssoc(Position& pos, CString& key, uint16_t& value) const;
    // The number of buckets; with allocNow the table is made at once. Only for an empty map.
    void InitHashTable(uint32_t size, bool allocNow = true);
    uint32_t GetHashTableSize() const { return tableSize_; }

    // Stored: a 16-bit count, then the keys bucket by bucket (values are not stored). Loaded:
    // each key entered with value 0; a short or corrupt archive leaves the keys read so far.
    void Serialize(CArchive& ar) override;

private:
    Assoc* find(const CString& key, uint32_t& bucket, uint32_t& hash) const;
    Assoc* newAssoc();
    void freeAssoc(Assoc* a);

    size_t blockSize_;
    uint32_t tableSize_ = 17;
    std::vector<Assoc*> table_;
    std::vector<std::unique_ptr<Assoc[]>> blocks_;
    Assoc* free_ = nullptr;
    size_t count_ = 0;
};

} // namespace playlets
