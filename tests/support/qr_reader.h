#pragma once

#include <QImage>
#include <QString>

// The text of the QR code zxing-cpp reads in a picture, as a scanner would; empty when it reads none.
QString scannedQr(const QImage& picture);
