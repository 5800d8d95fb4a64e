#pragma once
// The copies dialog answered in a test: a number of copies on the printer,
// or the preview, which the test counts.
#include "platform/report/Preview.h"
#include "platform/ui/Modal.h"
#include "session/U_CopiasPrint.h"

#include <QSpinBox>
#include <QToolButton>
#include <QPushButton>

namespace testsupport {

// The next copies dialog asks for `copias` copies on the printer.
inline void pedeCopias(ui::ModalScript& telas, int copias)
{
    telas.add<TF_CopiasPrint>([copias](TF_CopiasPrint& d) {
        d.SpinEdit1->setValue(copias);
        d.BB_OK->click();
        return d.result();
    });
}

// The next copies dialog asks for the preview, and the preview that opens
// adds one to `previews`.
inline void pedePreview(ui::ModalScript& telas, int& previews)
{
    telas.add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.SB_Preview->click();
        return d.result();
    });
    telas.add<report::Preview>([&previews](report::Preview&) {
        ++previews;
        return 0;
    });
}

} // namespace testsupport
