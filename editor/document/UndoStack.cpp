/*
 * Keeps a fixed row of kUndoSlots entries split by m_index: the slots below it can be undone, and
 * the slot at it and any after it form the redo tail. Each push first drops that tail, and at a
 * full row the oldest entry too, then stores an entry holding copies or handed-in images of the
 * layers it covers. Undo and Redo both swap an entry with the document's live layers, so one entry
 * serves both directions. m_savedFrom and m_savedTo mark the range of positions treated as saved,
 * m_stored flags a step just stored, and a dropped entry's working image may be kept in m_spare
 * for the next push to reuse.
 */
#include "editor/document/UndoStack.h"

#include <algorithm>

#include "core/files/LogFile.h"
#include "editor/document/QivImagerDoc.h"

namespace {

bool HasPixels(const CQivImagerDoc& doc) {
    return doc.m_workingImage && !doc.m_workingImage->IsEmpty();
}

// Top-left of the working image's selection box; (0, 0) without a selection.
POINT SelectionTopLeft(const CQivImagerDoc& doc) {
    RECT box{};
    if (doc.m_workingImage)
        doc.m_workingImage->SelectionBox(box);
    return POINT{box.left, box.top};
}

// A step saves either the working image and/or the floating selection, or one other layer.
int StepKinds(int kinds) {
    // Page photo wins over every other bit, then inner image: UNDO_PAGE_PHOTO | UNDO_WORKING_IMAGE
    // comes back as UNDO_PAGE_PHOTO alone.
    if (kinds & UNDO_PAGE_PHOTO)
        return UNDO_PAGE_PHOTO;
    if (kinds & UNDO_INNER_IMAGE)
        return UNDO_INNER_IMAGE;
    return kinds & (UNDO_WORKING_IMAGE | UNDO_FLOATING);
}

// The kind that the entry's layer slot stands for; 0 when it holds none.
int LayerKind(int kinds) {
    // The first bit found in this order names the layer slot, so floating beats page photo when
    // both are set.
    for (int kind : {UNDO_FLOATING, UNDO_PAGE_PHOTO, UNDO_INNER_IMAGE}) {
        if (kinds & kind)
            return kind;
    }
    return 0;
}

const CRaster* LiveLayer(const CQivImagerDoc& doc, int layerKind) {
    switch (layerKind) {
        case UNDO_FLOATING:
            return doc.m_floating.get();
        case UNDO_PAGE_PHOTO:
            return doc.m_pagePhoto.get();
        case UNDO_INNER_IMAGE:
            return doc.m_workingImage ? doc.m_workingImage->InnerImage() : nullptr;
        default:
            return nullptr;
    }
}

// A full copy of the layer (pixels, alpha, regions, inner image); null for no layer. False
// when a layer with pixels could not be copied: memory ran out.
bool CopyLayer(const CRaster* layer, std::unique_ptr<CRaster>& copy) {
    copy.reset();
    if (!layer)
        return true;
    copy = std::make_unique<CRaster>(*layer, true, true);
    // A non-empty layer whose copy came out empty means the allocation failed; an empty layer
    // copied as empty still counts as success.
    return layer->IsEmpty() || !copy->IsEmpty();
}

void SwapFloating(CQivImagerDoc& doc, UndoEntry& entry, POINT liveTopLeft) {
    std::swap(doc.m_floating, entry.savedLayer);
    // The saved and live positions trade places like the layers do, so the next swap puts the
    // floating selection back where it lay before this one.
    const POINT savedTopLeft{entry.x, entry.y};
    entry.x = liveTopLeft.x;
    entry.y = liveTopLeft.y;
    if (doc.m_floating) {
        if (doc.m_workingImage) {
            // The working image's selection is rebuilt from the floating piece's shape at its
            // restored position, so outline and pixels line up again.
            doc.m_workingImage->SetSelection(
                FloatingShape(*doc.m_floating).translated(savedTopLeft.x, savedTopLeft.y),
                CRaster::RGN_COPY);
        }
        doc.PhotoActive = 0;
    } else if (doc.m_workingImage) {
        // Without a floating piece the old selection would outline pixels that no longer float.
        doc.m_workingImage->DeleteSelection();
    }
}

void SwapPagePhoto(CQivImagerDoc& doc, UndoEntry& entry) {
    std::swap(doc.m_pagePhoto, entry.savedLayer);
    if (doc.m_pagePhoto) {
        doc.RebuildPhotoFrameRegion();
    } else {
        // No photo, no outline: a stale one would still catch clicks and hide dots.
        doc.PhotoFrameRegion.reset();
    }
}

void SwapInnerImage(CQivImagerDoc& doc, UndoEntry& entry) {
    if (!doc.m_workingImage)
        return;
    // The inner image is moved out and back in rather than swapped, since it lives inside the
    // working image.
    std::unique_ptr<CRaster> live = doc.m_workingImage->ReleaseInnerImage();
    doc.m_workingImage->SetInnerImage(std::move(entry.savedLayer));
    entry.savedLayer = std::move(live);
}

// Undo and redo alike: the entry and the live layers trade places.
void SwapLayers(CQivImagerDoc& doc, UndoEntry& entry) {
    // Read before the working image is swapped, because the selection box belongs to the working
    // image that is live now.
    const POINT liveTopLeft = doc.m_floating ? SelectionTopLeft(doc) : POINT{0, 0};
    if (entry.kinds & UNDO_WORKING_IMAGE)
        std::swap(doc.m_workingImage, entry.savedWorkingImage);
    if (entry.kinds & UNDO_FLOATING)
        SwapFloating(doc, entry, liveTopLeft);
    if (entry.kinds & UNDO_PAGE_PHOTO)
        SwapPagePhoto(doc, entry);
    if (entry.kinds & UNDO_INNER_IMAGE)
        SwapInnerImage(doc, entry);
}

}  // namespace

std::unique_ptr<UndoEntry> CUndoStack::NewEntry(const CQivImagerDoc& doc, int kinds) {
    auto entry = std::make_unique<UndoEntry>();
    entry->kinds = kinds;
    if (kinds & UNDO_FLOATING) {
        const POINT at = SelectionTopLeft(doc);
        entry->x = at.x;
        entry->y = at.y;
    }
    return entry;
}

void CUndoStack::Recycle(std::unique_ptr<UndoEntry>& entry) {
    // A working image copy that is not shared is kept in m_spare, so the next full-image push can
    // copy into it with CopyReusing instead of allocating anew.
    if (entry && entry->savedWorkingImage && !entry->savedWorkingImage->SharingOwner())
        m_spare = std::move(entry->savedWorkingImage);
    entry.reset();
}

void CUndoStack::DropRedoTail() {
    // On a full row the oldest entry is recycled, the rest shift down one slot, and m_index drops
    // to the last slot, so the push still has a free slot to store into.
    if (m_index >= kUndoSlots) {
        Recycle(m_slots.front());
        std::move(m_slots.begin() + 1, m_slots.end(), m_slots.begin());
        m_slots.back().reset();
        m_index = kUndoSlots - 1;
        // The oldest state goes with its step.
        m_savedFrom = std::max(m_savedFrom - 1, 0);
        m_savedTo = std::max(m_savedTo - 1, kNoSavedState);
    }
    // Every slot from m_index on is the redo tail; after this HasRedoStep is false until the next
    // Undo.
    for (int slot = m_index; slot < kUndoSlots; ++slot) Recycle(m_slots[slot]);
    // A saved range starting beyond m_index lay in the discarded tail, so no reachable position
    // matches the saved file any more; otherwise the range is cut to end at m_index.
    if (m_savedFrom > m_index)
        ForgetSaved();
    else
        m_savedTo = std::min(m_savedTo, m_index);
}

void CUndoStack::Store(std::unique_ptr<UndoEntry> entry) {
    m_slots[m_index++] = std::move(entry);
    // m_stored lets StepKeptSaved or SetModifiedFlag tell that this push is the newest thing that
    // happened; Undo, Redo and MarkSaved clear it.
    m_stored = true;
}

void CUndoStack::MarkSaved() {
    m_savedFrom = m_savedTo = m_index;
    m_stored = false;
}

void CUndoStack::StepKeptSaved() {
    // Only a step stored right after the saved position extends the saved range to include the new
    // position.
    if (m_stored && m_savedTo == m_index - 1)
        m_savedTo = m_index;
    m_stored = false;
}

void CUndoStack::PushUndoStep(CQivImagerDoc& doc, int kinds) {
    DropRedoTail();
    // The redo tail is dropped even when no step is stored, so any edit ends the chance to redo.
    if (!HasPixels(doc))
        return;
    kinds = StepKinds(kinds);
    auto entry = NewEntry(doc, kinds);
    bool copied = true;
    if (kinds & UNDO_WORKING_IMAGE) {
        // The spare copy is reused only for the working image; the layer slot always gets a fresh
        // copy.
        if (m_spare) {
            entry->savedWorkingImage = std::move(m_spare);
            copied = entry->savedWorkingImage->CopyReusing(*doc.m_workingImage);
        } else {
            copied = CopyLayer(doc.m_workingImage.get(), entry->savedWorkingImage);
        }
    }
    if (const int layerKind = LayerKind(kinds))
        copied = CopyLayer(LiveLayer(doc, layerKind), entry->savedLayer) && copied;
    // The redo tail is already gone, so a failed copy leaves no step either way.
    if (!copied) {
        // The edit goes ahead without its step; an empty copy must never come back as a layer.
        AppendLogLine("x9kimager: no memory for an undo step, the edit cannot be undone");
        return;
    }
    Store(std::move(entry));
}

void CUndoStack::PushImageStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> image, int kind) {
    if (kind != UNDO_WORKING_IMAGE) {
        PushLayerStep(doc, std::move(image), kind);
        return;
    }
    DropRedoTail();
    // A working image is never swapped for none.
    if (!image)
        return;
    auto entry = NewEntry(doc, kind);
    entry->savedWorkingImage = std::move(image);
    Store(std::move(entry));
}

void CUndoStack::PushLayerStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> image, int kinds) {
    DropRedoTail();
    // The layer slot stands for one layer; the working image has a slot of its own.
    const int layerKind = LayerKind(kinds);
    if (!layerKind)
        return;
    auto entry = NewEntry(doc, layerKind);
    // A null image is stored as is: undoing this step then leaves that layer absent.
    entry->savedLayer = std::move(image);
    Store(std::move(entry));
}

void CUndoStack::PushPhotoStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> image) {
    PushLayerStep(doc, std::move(image), UNDO_PAGE_PHOTO);
}

void CUndoStack::PushLiftStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> before) {
    DropRedoTail();
    if (!before || before->IsEmpty())
        return;
    auto entry = NewEntry(doc, UNDO_WORKING_IMAGE | UNDO_FLOATING);
    entry->savedWorkingImage = std::move(before);
    Store(std::move(entry));
}

void CUndoStack::PushMergeStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> before,
                               std::unique_ptr<CRaster> floating) {
    DropRedoTail();
    if (!before || before->IsEmpty())
        return;
    auto entry = NewEntry(doc, UNDO_WORKING_IMAGE | UNDO_FLOATING);
    entry->savedWorkingImage = std::move(before);
    entry->savedLayer = std::move(floating);
    Store(std::move(entry));
}

void CUndoStack::PushPhotoCopyStep(CQivImagerDoc& doc) {
    PushUndoStep(doc, UNDO_PAGE_PHOTO);
}

bool CUndoStack::Undo(CQivImagerDoc& doc) {
    // A null slot below m_index ends the undo history there.
    if (m_index <= 0 || !m_slots[m_index - 1])
        return false;
    --m_index;
    // The slot just below m_index is swapped, then m_index points at it, so Redo swaps the same
    // entry back.
    SwapLayers(doc, *m_slots[m_index]);
    m_stored = false;
    return true;
}

bool CUndoStack::Redo(CQivImagerDoc& doc) {
    if (!HasRedoStep())
        return false;
    SwapLayers(doc, *m_slots[m_index]);
    ++m_index;
    m_stored = false;
    return true;
}

bool CUndoStack::HasRedoStep() const {
    return m_index < kUndoSlots && m_slots[m_index] != nullptr;
}

void CUndoStack::ClearUndoStack(CQivImagerDoc& /*doc*/) {
    // m_spare survives, so the next push may still reuse its memory.
    for (auto& slot : m_slots) slot.reset();
    m_index = 0;
    ForgetSaved();
}

const UndoEntry* CUndoStack::Entry(int slot) const {
    // Out-of-range slots give null rather than failing.
    return slot >= 0 && slot < kUndoSlots ? m_slots[slot].get() : nullptr;
}
