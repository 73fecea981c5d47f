/*
 * Keeps routes as lists in a pool shared by all paths: a path object holds a list id, and its
 * elements are links of that list, walked from head to tail. Appending or prepending a node takes
 * an id on demand, and Release or the destructor gives it back, so a list belongs to one path at a
 * time. Copies go through CopyPath into a list of their own. Saving shortens a path to its target
 * nodes where it can, writes it and expands it again; loading reads the short form and expands it
 * in the same way.
 */
#include "march/node_path.h"

#include <algorithm>
#include <vector>

#include "app/archive.h"
#include "march/path_finder.h"
#include "march/road_graph.h"

namespace {

constexpr std::int32_t kNoLink = CNodePathStore::kNone;

// The elements of a path copied out, in order.
std::vector<CNode*> ElementsOfPath(const CNodePath& path) {
    std::vector<CNode*> out;
    const CNodePathStore& store = CNodePath::Store();
    if (path.ListId() < 0) return out;
    for (std::int32_t n = store.Head(static_cast<std::uint32_t>(path.ListId())); n != kNoLink; n = store.Next(n)) {
        out.push_back(store.Value(n));
    }
    return out;
}

}  // namespace

CNodePathStore& CNodePath::Store() { return ConstructNodePathFinder().Pool(); }

CNodePath::CNodePath(const CNodePath& other) { CopyPath(this, other); }

CNodePath& CNodePath::operator=(const CNodePath& other) {
    // Assigning a path to itself returns early and keeps its list id.
    if (this != &other) CopyPath(this, other);
    return *this;
}

CNodePath& CNodePath::operator=(CNodePath&& other) noexcept {
    if (this != &other) {
        // The list changes hands without copying; the source is left without an id, so its
        // destructor gives nothing back.
        Release();
        listId_ = other.listId_;
        other.listId_ = kNoList;
    }
    return *this;
}

CNodePath::~CNodePath() { Release(); }

bool CNodePath::IsEmpty() const { return Count() == 0; }

void CNodePath::Release() {
    // The id is dropped as soon as it is given back, so a second call does nothing.
    if (listId_ >= 0) Store().GiveListId(listId_);
    listId_ = kNoList;
}

std::uint32_t CNodePath::Count() const { return listId_ >= 0 ? Store().Count(static_cast<std::uint32_t>(listId_)) : 0; }

CNode* CNodePath::At(std::uint32_t i) const {
    if (listId_ < 0) return nullptr;
    const CNodePathStore& store = Store();
    std::int32_t n = store.Head(static_cast<std::uint32_t>(listId_));
    // The links are walked one by one, so a late index costs more; an index past the end runs into
    // kNoLink and gives null.
    for (; n != kNoLink && i > 0; --i) n = store.Next(n);
    return n != kNoLink ? store.Value(n) : nullptr;
}

CNode* CNodePath::Front() const { return At(0); }

CNode* CNodePath::Second() const { return At(1); }

CNode* CNodePath::Back() const {
    if (listId_ < 0) return nullptr;
    const std::int32_t n = Store().Tail(static_cast<std::uint32_t>(listId_));
    return n != kNoLink ? Store().Value(n) : nullptr;
}

bool CNodePath::Append(CNode* node) {
    if (listId_ < 0) listId_ = Store().TakeListId();
    return listId_ >= 0 && Store().AddTail(static_cast<std::uint32_t>(listId_), node);
}

bool CNodePath::Prepend(CNode* node) {
    if (listId_ < 0) listId_ = Store().TakeListId();
    return listId_ >= 0 && Store().AddHead(static_cast<std::uint32_t>(listId_), node);
}

void CNodePath::RemoveLast() {
    if (listId_ < 0) return;
    const std::int32_t tail = Store().Tail(static_cast<std::uint32_t>(listId_));
    if (tail != kNoLink) Store().Remove(static_cast<std::uint32_t>(listId_), tail);
}

void CNodePath::RemoveFirst() {
    if (listId_ < 0) return;
    const std::int32_t head = Store().Head(static_cast<std::uint32_t>(listId_));
    if (head != kNoLink) Store().Remove(static_cast<std::uint32_t>(listId_), head);
}

void CNodePath::PopFront() {
    RemoveFirst();
    if (listId_ >= 0 && IsEmpty()) Release();
}

void CNodePath::PopBack() {
    RemoveLast();
    if (listId_ >= 0 && IsEmpty()) Release();
}

std::int32_t CNodePath::PushBack(CNode* node) {
    if (listId_ < 0 || node == nullptr) return kNoLink;
    CNodePathStore& store = Store();
    const std::int32_t link = store.AppendLink(static_cast<std::uint32_t>(listId_));
    if (link != kNoLink) store.SetValue(link, node);
    return link;
}

void CNodePath::Append(const CNodePath* other) {
    if (listId_ < 0 || other == nullptr || other->listId_ < 0) return;
    CNodePathStore& store = Store();
    const auto slot = static_cast<std::uint32_t>(listId_);
    // Counted first, so that a path appended to itself stops at its old tail.
    std::uint32_t left = store.Count(static_cast<std::uint32_t>(other->listId_));
    for (std::int32_t n = store.Head(static_cast<std::uint32_t>(other->listId_)); n != kNoLink && left > 0;
         n = store.Next(n), --left) {
        const std::int32_t link = store.AppendLink(slot);
        if (link != kNoLink) store.SetValue(link, store.Value(n));
    }
}

bool CNodePath::Serialize(CArchive& archive) {
    CNodePathStore& pool = Store();
    if (!pool.IsSetUp()) {
        std::int32_t id = 0;
        std::uint32_t count = 0;
        archive.Transfer32(id);
        archive.Transfer32(count);
        if (archive.IsReading()) {
            Release();
            // Without a graph a saved path cannot be held; its elements are passed over.
            if (count > kMaxElements || count > archive.Remaining() / 4) {
                archive.Fail();
            } else {
                for (std::uint32_t i = 0; i < count; ++i) {
                    std::uint32_t element = 0;
                    archive.Transfer32(element);
                }
            }
        }
        return !archive.Failed();
    }
    // The list id is a handle into the pool, which hands ids out in the order the game's
    // history took and gave them back; a save writes only whether the path holds a list (0) or
    // none (-1), so that a game reloaded and run on saves the same bytes as the game that went on.
    std::int32_t id = listId_ >= 0 ? 0 : kNoList;
    archive.Transfer32(id);
    if (!archive.IsReading()) {
        // The path itself is compacted for writing and restored below, so the path in play takes
        // on the form that a loaded one gets.
        if (Count() > 0) CompactPath(First(), this, Last());
        const std::vector<CNode*> elements = ElementsOfPath(*this);
        // The cut keeps the front of the route: of 130 elements left after compacting, the last
        // two are not written.
        std::uint32_t count = std::min<std::uint32_t>(static_cast<std::uint32_t>(elements.size()), kMaxElements);
        archive.Transfer32(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            CNode* node = elements[i];
            (void)SerializeNodeRef(archive, node);
        }
        if (Count() > 0) RestorePath(this);
        return !archive.Failed();
    }
    std::uint32_t count = 0;
    archive.Transfer32(count);
    Release();
    if (archive.Failed()) return false;
    // An element takes four bytes, so 10 elements need 40 bytes left. The path's old list was
    // given back before this test, so its links count as free ones.
    if (count > kMaxElements || count > archive.Remaining() / 4 ||
        (count > 0 && pool.Capacity() - pool.TotalCount() < count)) {
        archive.Fail();
        return false;
    }
    // A path saved with a list keeps one even when it is empty.
    if (id >= 0) listId_ = pool.TakeListId();
    for (std::uint32_t i = 0; i < count; ++i) {
        CNode* node = nullptr;
        if (!SerializeNodeRef(archive, node)) {
            // A failure part-way gives the list back, so no partial route is left in the path.
            Release();
            return false;
        }
        // Null references are passed over, so the path can end up shorter than the count.
        if (node != nullptr && !Append(node)) {
            Release();
            archive.Fail();
            return false;
        }
    }
    // The elements read are the short form; RestorePath puts the plain points back between the
    // first targets.
    if (Count() > 0) RestorePath(this);
    return true;
}
