/*
 * Links and unlinks nodes taken from a free list that is threaded through their next fields and
 * refilled a block at a time. Insertions all pass through InsertBefore or InsertAfter and removals
 * through RemoveAt, which keep head_, tail_ and count_ in step. Blocks live as long as the list,
 * so RemoveAll makes nodes reusable without giving memory back.
 */
#include "classlib/ptr_list.h"

CListNode* CPtrList::newNode() {
    if (!free_) {
        blocks_.push_back(std::make_unique<CListNode[]>(blockSize_));
        CListNode* b = blocks_.back().get();
        for (size_t i = 0; i < blockSize_; ++i) {
            b[i].next = free_;
            free_ = &b[i];
        }
    }
    CListNode* n = free_;
    free_ = n->next;
    *n = CListNode{};
    return n;
}

void CPtrList::freeNode(CListNode* n) {
    *n = CListNode{};
    // From here next leads into the free list, so a removed position must not be walked or removed
    // again.
    n->next = free_;
    free_ = n;
}

POSITION CPtrList::AddHead(void* p) { return InsertBefore(head_, p); }

POSITION CPtrList::AddTail(void* p) { return InsertAfter(tail_, p); }

void* CPtrList::RemoveHead() {
    if (!head_) return nullptr;
    // Taken first, because RemoveAt clears the node.
    void* p = head_->data;
    RemoveAt(head_);
    return p;
}

void* CPtrList::RemoveTail() {
    if (!tail_) return nullptr;
    void* p = tail_->data;
    RemoveAt(tail_);
    return p;
}

POSITION CPtrList::InsertBefore(POSITION pos, void* p) {
    // Still null after this only when the list is empty, which is the case handled apart below.
    if (!pos) pos = head_;
    CListNode* n = newNode();
    n->data = p;
    if (!pos) {
        head_ = tail_ = n;
    } else {
        n->next = pos;
        n->prev = pos->prev;
        if (pos->prev)
            pos->prev->next = n;
        else
            head_ = n;
        pos->prev = n;
    }
    ++count_;
    return n;
}

POSITION CPtrList::InsertAfter(POSITION pos, void* p) {
    if (!pos) pos = tail_;
    CListNode* n = newNode();
    n->data = p;
    if (!pos) {
        head_ = tail_ = n;
    } else {
        n->prev = pos;
        n->next = pos->next;
        if (pos->next)
            pos->next->prev = n;
        else
            tail_ = n;
        pos->next = n;
    }
    ++count_;
    return n;
}

void CPtrList::RemoveAt(POSITION pos) {
    if (!pos) return;
    if (pos->prev)
        pos->prev->next = pos->next;
    else
        head_ = pos->next;
    if (pos->next)
        pos->next->prev = pos->prev;
    else
        tail_ = pos->prev;
    freeNode(pos);
    --count_;
}

void CPtrList::RemoveAll() {
    while (head_) RemoveAt(head_);
}

void* CPtrList::GetNext(POSITION& pos) const {
    if (!pos) return nullptr;
    void* p = pos->data;
    pos = pos->next;
    return p;
}

void* CPtrList::GetPrev(POSITION& pos) const {
    if (!pos) return nullptr;
    void* p = pos->data;
    pos = pos->prev;
    return p;
}

POSITION CPtrList::Find(const void* p, POSITION startAfter) const {
    // The search leaves startAfter itself out, so passing the last hit back finds the next
    // duplicate.
    for (CListNode* n = startAfter ? startAfter->next : head_; n; n = n->next)
        if (n->data == p) return n;
    return nullptr;
}

POSITION CPtrList::FindIndex(size_t index) const {
    if (index >= count_) return nullptr;
    CListNode* n = head_;
    while (index-- && n) n = n->next;
    return n;
}
