#pragma once

class QWidget;

// Sets the captions of the form's "fra", "lbl", "cmd", "opt" and "chk" controls that carry a Tag
// to the texts of group + Tag (four digits), then the window caption to item 0000 when it has one.
void TranslateForm(QWidget* form, int formNumber);
