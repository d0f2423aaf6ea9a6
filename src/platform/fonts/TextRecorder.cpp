// The test recorder of drawn texts and the box scopes.
#include "platform/fonts/TextRecorder.h"

#include <utility>

namespace qz {
namespace {

TextRecorder& Recorder() {
  static TextRecorder recorder;
  return recorder;
}

bool g_recording = false;
const CRect* g_box = nullptr;

}  // namespace

void SetTextRecorder(TextRecorder recorder) {
  Recorder() = std::move(recorder);
  g_recording = static_cast<bool>(Recorder());
  g_box = nullptr;
}

bool TextRecorderSet() { return g_recording; }

void RecordDrawnText(DrawnText text) {
  if (g_recording) Recorder()(text);
}

CTextBoxScope::CTextBoxScope(const CRect& box) : box_(box) {
  if (!g_recording) return;
  previous_ = g_box;
  g_box = &box_;
  active_ = true;
}

CTextBoxScope::~CTextBoxScope() {
  if (active_) g_box = previous_;
}

const CRect* CurrentTextBox() { return g_recording ? g_box : nullptr; }

}  // namespace qz
