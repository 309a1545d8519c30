// CPtrList: a doubly linked list of untyped pointers that it does not own, walked by positions.
// A position stays valid until its node is removed, so a walk that takes the next position before
// acting on the current node may remove that node. Nodes come from blocks of blockSize nodes.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

struct CListNode;
using POSITION = CListNode*;

struct CListNode {
    CListNode* next = nullptr;
    CListNode* prev = nullptr;
    void* data = nullptr;
};

class CPtrList {
public:
    explicit CPtrList(size_t blockSize = 10) : blockSize_(blockSize ? blockSize : 1) {}
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;
    virtual ~CPtrList() = default;

    size_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // Head and tail of an empty list are null.
    void* GetHead() const { return head_ ? head_->data : nullptr; }
    void* GetTail() const { return tail_ ? tail_->data : nullptr; }
    POSITION AddHead(void* p);
    POSITION AddTail(void* p);
    void* RemoveHead();
    void* RemoveTail();
    // Before / after the node at pos; a null pos means the head / the tail.
    POSITION InsertBefore(POSITION pos, void* p);
    POSITION InsertAfter(POSITION pos, void* p);
    void RemoveAt(POSITION pos);
    void RemoveAll();

    POSITION GetHeadPosition() const { return head_; }
    POSITION GetTailPosition() const { return tail_; }
    // The data at pos; pos moves on to the next (previous) node, null past the end.
    void* GetNext(POSITION& pos) const;
    void* GetPrev(POSITION& pos) const;
    static void* GetAt(POSITION pos) { return pos ? pos->data : nullptr; }
    static void SetAt(POSITION pos, void* p) {
        if (pos) pos->data = p;
    }
    // The first node after startAfter (from the head when null) that holds p.
    POSITION Find(const void* p, POSITION startAfter = nullptr) const;
    // The node at that index from the head, null when out of range.
    POSITION FindIndex(size_t index) const;

private:
    CListNode* newNode();
    void freeNode(CListNode* n);

    size_t blockSize_;
    std::vector<std::unique_ptr<CListNode[]>> blocks_;
    CListNode* free_ = nullptr;
    CListNode* head_ = nullptr;
    CListNode* tail_ = nullptr;
    size_t count_ = 0;
};
