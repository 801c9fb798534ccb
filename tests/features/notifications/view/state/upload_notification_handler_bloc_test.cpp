/*
 * Feeds events to the bloc that holds the files picked for an upload and compares its list after
 * each batch. Events given to add have taken effect once settle returns, so the expectations stand
 * behind a settle. Rows are told apart by digest alone, and a row's validity is decided when it is
 * added, against the maximum known at that moment.
 */
#include <gtest/gtest.h>

#include "features/notifications/view/state/upload_notification_handler_bloc.h"
#include "support/await.h"
#include "support/settle.h"

namespace {

// Nothing is written to disk: path and digest are plain text. The file enters as valid, so a false
// seen later was set by the bloc.
FileValueRef file(const QString& hash, qint64 size, const QString& name = QStringLiteral("f.pdf")) {
    return std::make_shared<const FileValue>(FileValue{size, QStringLiteral("/tmp/") + name, name, true, hash});
}

class Upload {
public:
    Upload() { bloc.add(UploadHandlerStarted{}); settle(); }
    void settle() { EXPECT_TRUE(test_support::settleWork()); }
    QStringList hashes() const {
        QStringList out;
        for (const FileValueRef& f : bloc.files()) out.append(f->fileHash);
        return out;
    }
    UploadNotificationHandlerBloc bloc;
};

}  // namespace

TEST(UploadNotificationHandlerBlocTest, DuplicatesAreDroppedAndSizesJudgedAgainstTheMaximum) {
    Upload u;
    u.bloc.add(UploadSetFileUploadMax{1024});
    // The maximum counts KiB and is inclusive: 1024 * 1024 = 1048576 bytes passes, one byte more
    // does not. The third file has another name and size but the digest "a", so it is dropped.
    u.bloc.add(UploadAddFile{{file("a", 1048576), file("b", 1048577), file("a", 10, "copy.pdf")}});
    u.settle();
    EXPECT_EQ(u.hashes(), (QStringList{"a", "b"}));
    EXPECT_TRUE(u.bloc.files()[0]->isValid);
    EXPECT_FALSE(u.bloc.files()[1]->isValid);
    ASSERT_TRUE(std::holds_alternative<UploadHandlerLoaded>(u.bloc.state()));
    EXPECT_EQ(std::get<UploadHandlerLoaded>(u.bloc.state()).files, u.bloc.files());

    // The same file again keeps one row; a new maximum does not judge the rows again.
    u.bloc.add(UploadAddFile{{file("a", 1048576)}});
    u.bloc.add(UploadSetFileUploadMax{1});
    u.settle();
    EXPECT_EQ(u.hashes(), (QStringList{"a", "b"}));
    EXPECT_TRUE(u.bloc.files()[0]->isValid);

    // Replacing by its own digest moves it to the end; by another row's digest removes it.
    u.bloc.add(UploadReloadFile{"a", file("a", 5)});
    u.settle();
    EXPECT_EQ(u.hashes(), (QStringList{"b", "a"}));
    u.bloc.add(UploadReloadFile{"a", file("b", 5)});
    u.settle();
    EXPECT_EQ(u.hashes(), (QStringList{"b"}));
    u.bloc.add(UploadRemoveFile{u.bloc.files()[0]});
    u.settle();
    EXPECT_TRUE(u.bloc.files().isEmpty());

    // started empties the list.
    u.bloc.add(UploadAddFile{{file("c", 1)}});
    u.bloc.add(UploadHandlerStarted{});
    u.settle();
    EXPECT_EQ(std::get<UploadHandlerLoaded>(u.bloc.state()).files, FileValues{});
}

TEST(UploadNotificationHandlerBlocTest, WithoutAMaximumOrAMaximumOfZeroEveryFileIsTooLarge) {
    for (const std::optional<int> max : {std::optional<int>(), std::optional<int>(0)}) {
        Upload u;
        if (max) u.bloc.add(UploadSetFileUploadMax{*max});
        // The empty file shows that zero is no ordinary limit: 0 bytes would fit into 0 KiB, yet
        // the row is invalid.
        u.bloc.add(UploadAddFile{{file("a", 0), file("b", 10)}});
        u.settle();
        ASSERT_EQ(u.bloc.files().size(), 2);
        EXPECT_FALSE(u.bloc.files()[0]->isValid);
        EXPECT_FALSE(u.bloc.files()[1]->isValid);
    }
}
