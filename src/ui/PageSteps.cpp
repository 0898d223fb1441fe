/*
 * Finds the handler for Enter or Esc by scanning the table for the active page's button flagged
 * for that step.
 */
#include "ui/PageSteps.h"

namespace varnel {

FormHandlers::Handler StepHandler(const WizardView& view, PageStep step) {
  const unsigned flag = step == PageStep::Forward ? kForwardStep : kExitStep;
  const ControlId page = view.ActivePage();
  for (const ControlRow& row : FormControls()) {
    if (row.parent != page || !(row.flags & flag)) continue;
    // Only the first flagged direct child counts; if it is hidden or disabled, the result is
    // nullptr and the search goes no further.
    return view.Visible(row.id) && view.Enabled(row.id) ? row.handler : nullptr;
  }
  return nullptr;
}

}  // namespace varnel
