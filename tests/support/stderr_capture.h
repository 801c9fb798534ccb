/*
 * Points descriptor 2 at a temporary file, so writes that bypass stdio are caught too; finish,
 * called by the destructor if need be, restores it and keeps the text for later calls.
 */
#pragma once

#include <QString>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

// Everything written to stderr (where developer traces go) while it is alive.
class StderrCapture {
public:
    StderrCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~StderrCapture() {
        if (saved_ >= 0) finish();
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString finish() {
        if (saved_ < 0) return text_;
        // Flushed while descriptor 2 still leads to the file, so buffered text lands there.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
        file_.seek(0);
        text_ = QString::fromUtf8(file_.readAll());
        return text_;
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
    QString text_;
};
