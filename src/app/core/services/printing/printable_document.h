#pragma once

#include <QByteArray>
#include <functional>

class QPagedPaintDevice;

// A finished document: its PDF bytes and the routine that painted them, which paints the same
// pages on any paged device (a printer, another PDF writer). The routine sets each page's size.
struct PrintableDocument {
    QByteArray pdf;
    std::function<void(QPagedPaintDevice& device)> paint;
};
