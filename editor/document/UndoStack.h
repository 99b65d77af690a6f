#pragma once
// CUndoStack: the document's bounded undo stack. Twelve slots and an index: the entries below
// the index can be undone, those from the index upwards are the redo tail. Every push drops the
// redo tail; a push onto a full stack drops the oldest step. Each entry keeps whole copies of
// the layers it covers, so twelve copies of the largest layer are the editor's memory bound.

#include <array>
#include <memory>
#include <utility>

#include "editor/document/UndoEntry.h"
#include "editor/document/UndoSteps.h"

constexpr int kUndoSlots = 12;

class CUndoStack final : public IUndoSteps {
public:
    void PushUndoStep(CQivImagerDoc& doc, int kinds) override;
    void PushImageStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> image, int kind) override;
    void PushLayerStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> image, int kinds) override;
    void PushPhotoStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> image) override;
    void PushLiftStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> before) override;
    void PushMergeStep(CQivImagerDoc& doc, std::unique_ptr<CRaster> before,
                       std::unique_ptr<CRaster> floating) override;
    void PushPhotoCopyStep(CQivImagerDoc& doc) override;
    bool Undo(CQivImagerDoc& doc) override;
    bool Redo(CQivImagerDoc& doc) override;
    int UndoCount() const override { return m_index; }
    bool HasRedoStep() const override;
    void ClearUndoStack(CQivImagerDoc& doc) override;
    void MarkSaved() override;
    void StepKeptSaved() override;
    bool AtSaved() const override { return m_savedFrom <= m_index && m_index <= m_savedTo; }
    bool TakeStoredStep() override { return std::exchange(m_stored, false); }
    void ForgetSaved() override { m_savedFrom = 0, m_savedTo = kNoSavedState; }

    // The entry in a slot (0 = oldest), null when the slot is empty.
    const UndoEntry* Entry(int slot) const;

private:
    // Makes room at the index: the oldest step goes when the stack is full, the redo tail
    // always.
    void DropRedoTail();
    void Store(std::unique_ptr<UndoEntry> entry);
    // An entry for a kind-2 step remembers where the floating selection lies.
    static std::unique_ptr<UndoEntry> NewEntry(const CQivImagerDoc& doc, int kinds);

    // Frees an entry, keeping its working-image copy as the next push's memory.
    void Recycle(std::unique_ptr<UndoEntry>& entry);

    static constexpr int kNoSavedState = -1;

    std::array<std::unique_ptr<UndoEntry>, kUndoSlots> m_slots;
    int m_index = 0;
    // The indices at which the document is as on disk (a lift between them changed nothing);
    // none (m_savedTo kNoSavedState) once no undo or redo can come back to it: its steps
    // dropped, or a change stored no step.
    int m_savedFrom = 0, m_savedTo = 0;
    bool m_stored = false;
    std::unique_ptr<CRaster> m_spare;
};
