/*
 * Checks what the notification entities answer, with no server or widget in play. Apart from the
 * priority table and the extension list, which build their objects directly, the tests take a JSON
 * payload from the notifications_test helpers, run it through the two mappers and question the
 * resulting entity. The answers compared are the request address, the body and the files, so these
 * tests pin the format in which a reply leaves the app. Entities are shared and mutable, and
 * several tests change one and then ask it again, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/domain/entities/selection_notification_entity.h"
#include "features/notifications/domain/entities/upload_files_notification_entity.h"
#include "features/notifications/notifications_world.h"

using namespace notifications_test;

namespace {
// Maps in two steps, JSON to model and model to entity, then narrows the result. The "type" text
// in the JSON decides which entity is built, so an E that does not fit it gives a null pointer,
// which the tests here dereference without asking.
template <class E>
std::shared_ptr<E> entityOf(const QJsonObject& json) {
    return std::dynamic_pointer_cast<E>(BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(json)));
}
}  // namespace

// Label and colour are looked up separately: "CRITICAL" has a colour of its own but still reads
// Medium, while a missing or unknown priority takes the orange together with Medium. The mixed
// spellings show that case does not count.
TEST(NotificationEntitiesTest, PriorityLabelsAndColours) {
    struct Case {
        std::optional<QString> priority;
        const char* en;
        const char* ar;
        QRgb colour;
    };
    for (const Case& c : std::vector<Case>{{"CRITICAL", "Medium", "متوسط", 0xFF9C27B0},
                                           {std::nullopt, "Medium", "متوسط", 0xFFFF9800},
                                           {"Low", "Low", "منخفض", 0xFF4CAF50},
                                           {"high", "High", "مرتفع", 0xFFF44336},
                                           {"urgent", "Medium", "متوسط", 0xFFFF9800}}) {
        const MetadataEntity m{c.priority, std::nullopt, "x"};
        EXPECT_EQ(m.localizedStatus(false), QString::fromUtf8(c.en));
        EXPECT_EQ(m.localizedStatus(true), QString::fromUtf8(c.ar));
        // rgba() carries the alpha byte, so the expected values need their leading FF.
        EXPECT_EQ(m.urgencyColor().rgba(), c.colour);
    }
}

TEST(NotificationEntitiesTest, MarkingReadIsSeenByEveryHolderOfTheEntity) {
    // Both references point to one entity, so a mark made through n has to show through shared.
    const NotificationRef n = BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(informative("1")));
    const NotificationRef shared = n;
    // The moment is given in local time and handed over as UTC, because the expected stamp is
    // local wall time without a zone. Written this way the test passes in whatever time zone it
    // runs.
    ManualClock clock(QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15, 250), Qt::LocalTime).toUTC());
    EXPECT_FALSE(shared->isRead());
    EXPECT_EQ(n->metadata.markReadAt(clock), "2026-05-01T09:30:15.250");
    EXPECT_TRUE(shared->isRead());
    // Informative, ticket and task notifications answer with the mark-as-read request.
    const SendNotificationResponseParams params = n->toParams();
    EXPECT_EQ(params.url, Env::markAsRead());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(params.body, (QJsonObject{{"notification_id", "1"}}));
}

TEST(NotificationEntitiesTest, OptionAnswersAndTheSentAnswer) {
    auto n = entityOf<DynamicOptionNotificationEntity>(option("1"));
    // The body is the entity's payload, order_id 7, with the answer added under the name that
    // actions_key gives, here "decision".
    const SendNotificationResponseParams first = n->toParams_("approve");
    EXPECT_EQ(first.url, "api/answers/option");
    EXPECT_EQ(first.body, (QJsonObject{{"order_id", 7}, {"decision", "approve"}}));
    // A later answer replaces the value in the entity's own payload.
    EXPECT_EQ(n->toParams_("reject").body.value("decision"), "reject");

    // Two actions with the earlier answer's value: the later one; number values match their text.
    auto numbers = entityOf<DynamicOptionNotificationEntity>(
        option("2", QJsonArray{QJsonObject{{"color", "#111111"}, {"display", texts("One")}, {"value", 1}},
                               QJsonObject{{"color", "#222222"}, {"display", texts("Uno")}, {"value", 1}},
                               QJsonObject{{"color", "#333333"}, {"display", texts("Two")}, {"value", 2}}}));
    numbers->optionResp = "1";
    // The earlier answer is the text "1" while the actions hold the number 1, so the match has to
    // compare them as text. "One" and "Uno" both fit, and the later one is shown.
    EXPECT_EQ(numbers->sentResp().of("en"), "Uno");
    EXPECT_EQ(numbers->sentRespColor(), "#222222");
    // No match shows the earlier answer's own text.
    numbers->optionResp = "maybe";
    EXPECT_EQ(numbers->sentResp().of("ar"), "maybe");
    EXPECT_EQ(numbers->sentRespColor(), "");
}

TEST(NotificationEntitiesTest, SelectionAnswerBody) {
    // sku answers, name does not, qty is a drop-down that answers.
    QJsonObject json = selection("1");
    // Replaces the helper's two columns with three, so that an answering plain column, a silent
    // one and an answering drop-down stand side by side.
    json["selection_details"] = QJsonArray{
        QJsonObject{{"drop_down", false}, {"type", "t"}, {"key", "sku"}, {"display", texts("SKU")}, {"response", true}},
        QJsonObject{{"drop_down", false}, {"type", "t"}, {"key", "name"}, {"display", texts("Name")}},
        QJsonObject{{"drop_down", true}, {"type", "i"}, {"key", "qty"}, {"display", texts("Qty")}, {"response", true}}};
    json["data"] = QJsonArray{QJsonObject{{"sku", "A-1"}, {"name", "Milk"}, {"qty", 3}},
                              QJsonObject{{"sku", "B-2"}, {"name", "Eggs"}, {"qty", 5}}};
    auto n = entityOf<DynamicSelectionNotificationEntity>(json);
    // A deselected row is not left out of the answer: B-2 was received with quantity 5 and goes
    // out with quantity 0, still named by its sku.
    n->responseRows[1]->isSelected = false;
    const SendNotificationResponseParams params = n->toParams();
    EXPECT_EQ(params.url, "api/answers/selection");
    EXPECT_EQ(params.body, (QJsonObject{{"order_id", 7},
                                        {"response", QJsonArray{QJsonObject{{"sku", "A-1"}, {"qty", 3}},
                                                                QJsonObject{{"sku", "B-2"}, {"qty", 0}}}}}));
    // With no answering column: the payload and an empty list.
    for (SelectionDetailEntity& d : n->selectionDetails) d.response.reset();
    EXPECT_EQ(n->responseJson().value("response"), QJsonArray{});
    // The working rows start again from the received ones.
    n->responseRows[0]->values["qty"] = 1;
    n->resetResponseRows();
    // The edit above turned 3 into 1 and the second row was deselected earlier. The reset undoes
    // both, which shows that editing the working rows leaves the received data alone.
    EXPECT_EQ(n->responseRows[0]->values.value("qty"), 3);
    EXPECT_TRUE(n->responseRows[1]->isSelected);
}

TEST(NotificationEntitiesTest, UploadAnswerSendsOnlyTheFilesAsTheyWereChecked) {
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) { return writeFile(dir, name, bytes); };
    const QString a = write("a.pdf", "AAAA");
    // The name holds a quote and an upper-case extension: the file is still accepted as PNG, and
    // the quote is dropped from the name that is sent, giving bx.PNG.
    const QString b = write("b\"x.PNG", "BB");
    auto n = entityOf<DynamicUploadFilesNotificationEntity>(upload("1"));
    // The numbers are the sizes in bytes seen at the check, 4 for "AAAA" and 2 for "BB". They must
    // equal the sizes on disk when the answer is built.
    const auto params = n->toParams_({CheckedFile{a, 4}, CheckedFile{b, 2}});
    ASSERT_TRUE(params.has_value());
    // The payload's file_field is "attachments"; the brackets are added when the answer is built.
    EXPECT_EQ(params->fileKey, "attachments[]");
    EXPECT_EQ(params->body, (QJsonObject{{"order_id", 7}, {"meta", QJsonObject{{"kind", "invoice"}}}}));
    ASSERT_EQ(params->files.size(), 2);
    EXPECT_EQ(params->files[0].contentType, "application/pdf");
    EXPECT_EQ(params->files[1].fileName, "bx.PNG");
    // The files' key stays out of the entity's own payload.
    EXPECT_FALSE(n->payload->contains("attachments[]"));

    // Grown after the check, gone, or of an extension that is not accepted: refused by name.
    write("a.pdf", "AAAAA");
    const QString exe = write("tool.exe", "MZ");
    // One refused file refuses the whole answer. Here a.pdf has 5 bytes instead of the checked 4,
    // gone.pdf was never written, and tool.exe has the right size but the wrong extension. The
    // names come back without their folder, in the order given.
    const auto refused = n->toParams_({CheckedFile{a, 4}, CheckedFile{dir.filePath("gone.pdf"), 1}, CheckedFile{exe, 2}});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (QStringList{"a.pdf", "gone.pdf", "tool.exe"}));

    // Only plain extensions are accepted.
    UploadDetails details{{"pdf", ".PNG", "p*f", "abcdefghijklmnopq", "t xt"}, 10, "f"};
    // A leading dot is taken off and the case is kept, so ".PNG" becomes "PNG". The entries with a
    // star or a space are dropped, and so is the one of seventeen letters.
    EXPECT_EQ(details.safeExtensions(), (QStringList{"pdf", "PNG"}));
    // What follows the last dot counts, whatever its case; a name without a dot is refused.
    EXPECT_TRUE(details.accepts("/x/report.final.PDF"));
    EXPECT_FALSE(details.accepts("/x/scan"));
}
