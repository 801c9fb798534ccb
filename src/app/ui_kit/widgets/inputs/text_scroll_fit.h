#pragma once

class QPlainTextEdit;

// Keeps a plain-text field's vertical scroll bar hidden while all of its text shows, so an
// empty or short text has no scroll handle; a longer text scrolls with the bar as usual.
void fitScrollBarToText(QPlainTextEdit* editor);
