/*
 * Hands the screen position of each press, drag and release to the level editor, and drops the
 * event while no editor is set.
 */
#include "game/editor/EditorSurface.h"

#include "game/editor/LevelEditor.h"

namespace capshot {

void EditorSurface::OnPointerDown(const engine::PointerEvent& e) {
  if (editor) editor->PointerDown(e.screenPosition);
}

void EditorSurface::OnDrag(const engine::PointerEvent& e) {
  if (editor) editor->PointerDrag(e.screenPosition);
}

void EditorSurface::OnPointerUp(const engine::PointerEvent& e) {
  if (editor) editor->PointerUp(e.screenPosition);
}

}  // namespace capshot
