/*
 * Puts the active language's texts on a form. Each child control whose name starts with one of the
 * caption prefixes and that carries a Tag gets the text stored under the form's group and its Tag.
 * The window title comes from the form's item 0000. An empty text leaves the caption as the form
 * set it.
 */
#include "app/ui/TranslateForm.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ui/Widgets.h"

#include <QWidget>

namespace {

bool hasCaptionPrefix(const QString& name)
{
    const QString prefix = name.left(3);
    return prefix == "fra" || prefix == "lbl" || prefix == "cmd" || prefix == "opt" || prefix == "chk";
}

void setCaption(QWidget* control, const QString& text)
{
    // "title" is tried before "text", so group boxes get their title; a control with neither
    // property is left alone.
    if (control->metaObject()->indexOfProperty("title") >= 0)
        control->setProperty("title", text);
    else if (control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
}

} // namespace

void TranslateForm(QWidget* form, int formNumber)
{
    const QString group = PadWithZeros(QString::number(formNumber), 3);
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString tag = tagOf(control);
        // Both a Tag and a caption prefix are needed; other controls, such as text boxes, keep
        // their contents.
        if (tag.isEmpty() || !hasCaptionPrefix(control->objectName()))
            continue;
        const QString text = GetString(group + PadWithZeros(tag, 4));
        if (!text.isEmpty())
            setCaption(control, text);
    }
    const QString caption = GetString(group + "0000").trimmed();
    if (!caption.isEmpty())
        form->setWindowTitle(caption);
}
