#pragma once
// The message list's workbook: the caption, the group and reference line and
// one text cell per memo line, sent to the user's export folder and opened.
class TF_MensagemGeral;

// Writes the list of `f` into a new workbook, saves it and opens it with the
// desktop (the list's Excel button). The button is disabled and the progress
// bar runs while it works; both are restored however it ends. Errors of the
// workbook layer (excel::Error) propagate to the caller's guard.
void ExportaMensagemGeral(TF_MensagemGeral& f);
