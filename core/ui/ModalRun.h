#pragma once
// Runs a dialog modally in an event loop that only the dialog's end (OK, Cancel, closing it)
// leaves. QDialog::exec also ends when the dialog is merely hidden, which a dialog that steps
// aside while another program runs (the album settings and the Options panel, hidden while the
// image editor works on the cover page) has to outlive.

class QDialog;

// Answers the dialog's result, as exec() would.
int RunModalThroughHide(QDialog& dialog);
