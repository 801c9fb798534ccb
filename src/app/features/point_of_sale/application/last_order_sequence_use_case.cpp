/*
 * Looks up the highest sequence by handing the database, the current time and the location's two
 * codes to the reference number generator. The time and the codes are read before the await, so
 * one lookup works with one consistent set.
 */
#include "features/point_of_sale/application/last_order_sequence_use_case.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/app_database.h"
#include "core/networking/result_of.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"

LastOrderSequenceUseCase::LastOrderSequenceUseCase(std::shared_ptr<AppDatabase> database, TrustedNow trustedNow,
                                                   std::shared_ptr<SessionSnapshotSource> snapshots)
    : database_(std::move(database)), trustedNow_(std::move(trustedNow)), snapshots_(std::move(snapshots)) {}

QCoro::Task<Result<qint64>> LastOrderSequenceUseCase::operator()() {
    // The generator gets the database by reference, so this share must last until the await ends.
    const std::shared_ptr<AppDatabase> database = database_;
    // Without a trusted time source the device's own clock serves.
    const QDateTime now = trustedNow_ ? trustedNow_() : QDateTime::currentDateTime();
    std::optional<QString> code = ReferenceNumberGenerator::referenceCodeOf(snapshots_.get());
    std::optional<QString> legacy = ReferenceNumberGenerator::locationCodeOf(snapshots_.get());
    co_return co_await resultOf(
        ReferenceNumberGenerator::lastSequence(*database, now, std::move(code), std::move(legacy)));
}
