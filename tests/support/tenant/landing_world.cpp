/*
 * Serves two requests, the version report and the default logo, and counts both under one mutex
 * for records() to read. A request for anything else gets no answer. A report is checked for its
 * caller, then its version, then its session type, and only a report that passes all three changes
 * the last version.
 */
#include "support/tenant/landing_world.h"

#include <QImage>
#include <QUrl>

#include "core/env/env.h"
#include "support/tenant/landing_wire.h"

LandingWorld::LandingWorld(const TenantContext& context) : TenantModule(context) {}

// A 128 by 128 square in the tenant's teal with a lighter inner square, set pixel by pixel (the
// tenant's own program has no GUI to paint with).
const QByteArray& LandingWorld::logo() {
    // Drawn and encoded on the first call only; later calls return the same bytes.
    static const QByteArray bytes = [] {
        QImage image(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The inner square covers 32 to 95 on both axes: 64 pixels, with a margin of 32 on
                // each side.
                const bool inner = x >= 32 && x < 96 && y >= 32 && y < 96;
                image.setPixel(x, y, inner ? qRgb(0x5E, 0xEA, 0xD4) : qRgb(0x11, 0x5E, 0x59));
            }
        return landing_wire::pngOf(image);
    }();
    return bytes;
}

std::optional<TenantModule::Response> LandingWorld::answer(const Request& request, const TenantCaller& caller) {
    if (request.method == u"POST" && request.path == u"/api/version-update") return versionReport(request, caller);
    // Only the path of the configured address counts; its host is ignored.
    if (request.method == u"GET" && request.path == QUrl(Env::defaultSquareLogoUrl()).path()) {
        std::lock_guard lock(mutex_);
        ++logosServed_;
        return Response{200, logo(), "image/png", {}, {}};
    }
    return std::nullopt;
}

TenantModule::Response LandingWorld::versionReport(const Request& request, const TenantCaller& caller) {
    // An unknown caller is turned away before the lock and does not count in refused_.
    if (!caller.known()) return unauthenticated();
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString version = body.value("version").toString().trimmed();
    const QString type = body.value("session_type").toString();
    std::lock_guard lock(mutex_);
    if (version.isEmpty()) {
        ++refused_;
        return refused("The version field is required.", "حقل الإصدار مطلوب.");
    }
    if (type != u"single-user" && type != u"multi-user") {
        ++refused_;
        return refused("The session type must be single-user or multi-user.",
                       "يجب أن يكون نوع الجلسة مستخدمًا واحدًا أو عدة مستخدمين.");
    }
    ++reports_;
    // The type is already one of the two, so the two counters together equal reports_.
    ++(type == u"single-user" ? singleUser_ : multiUser_);
    lastVersion_ = version;
    return json(200, {{"status", "success"}, {"message", message("The version is recorded.", "تم تسجيل الإصدار.")}});
}

QJsonObject LandingWorld::records() const {
    std::lock_guard lock(mutex_);
    return {{"reports", reports_},         {"single_user", singleUser_}, {"multi_user", multiUser_},
            {"version", lastVersion_},     {"refused", refused_},        {"logos_served", logosServed_}};
}
