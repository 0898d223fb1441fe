#pragma once
// The wizard's ways without the mouse: Enter takes the shown page's step
// forward, Esc and every close request (Alt+F4, the task bar's Close, a
// session ending) its way out. Each does exactly what a click on the page's
// button for that step does, and nothing when the page has no such button or
// the button cannot be clicked now (hidden or disabled): a key or a close
// never takes a way the mouse could not.

#include "ui/FormHandlers.h"
#include "ui/WizardView.h"

namespace varnel {

enum class PageStep { Forward, Exit };

// The handler a click on the shown page's button for the step raises;
// nullptr when there is nothing to press.
FormHandlers::Handler StepHandler(const WizardView& view, PageStep step);

}  // namespace varnel
