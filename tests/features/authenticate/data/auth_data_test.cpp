/*
 * Tests the data side of signing in: JSON models and their entities, the credential cache, and the
 * repository's handling of bad answers. The model tests start from a sample sign-in answer and
 * alter it, checking defaults, required keys, round trips and what the describe texts leave out.
 * The cache runs on an in-memory store and then on one that throws on each call. The repository
 * tests queue a malformed answer for a path, make the call, and expect a Failure value and not an
 * exception.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/env/env.h"
#include "core/helpers/json_read.h"
#include "features/authenticate/data/auth_cache_repository_impl.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/models/otp_response.h"
#include "features/authenticate/data/models/user_response.h"
#include "features/authenticate/domain/create_password_params.h"
#include "features/authenticate/api/login_params.h"
#include "features/authenticate/domain/otp_verify_params.h"
#include "support/await.h"
#include "support/auth_world.h"
#include "support/sign_in_world.h"

using namespace test_support;

namespace {

// Turns a result into its error, or nothing on success, so calls with different value types can
// share one signature in a table of cases.
template <class T>
std::optional<Failure> failureOf(const Result<T>& result) {
    return result ? std::nullopt : std::optional(result.error());
}

// Parses the sample answer back into an object, so that a test can change single keys before
// mapping it.
QJsonObject answerObject(const QJsonArray& tenants) { return QJsonDocument::fromJson(signInAnswer(tenants)).object(); }

TEST(SignInModels, ATenantConvertsWithItsDefaultsAndItsLocation) {
    // The bare tenant lacks the optional keys and shows the defaults, such as the standard logo
    // address; the located one fills them in.
    QJsonObject bare = tenantJson("acme", "Acme");
    QJsonObject located = tenantJson("globex", "Globex");
    located["logo_square_path"] = "https://cdn/logo.png";
    located["departments"] = QJsonArray{QJsonObject{{"id", 3}, {"name", "Ops"}, {"is_leader", true}}};
    located["vat_number"] = "300";
    // The id is a string and the active flag a number on purpose: they must arrive as the integer
    // 12 and as true.
    located["location"] = QJsonObject{{"id", "12"}, {"name_ar", "فرع"}, {"name_en", "Main"}, {"telephone", "1"},
                                      {"is_active", 1}, {"code", "M1"}, {"latitude", 24.5}};
    const UserEntity entity = toEntity(UserResponseMapper::fromJson(answerObject(QJsonArray{bare, located})));
    ASSERT_EQ(entity.tenants.size(), 2);
    const TenantEntity& acme = entity.tenants[0];
    EXPECT_EQ(acme.logoSquarePath, Env::defaultSquareLogoUrl());
    EXPECT_TRUE(acme.departments.isEmpty());
    EXPECT_FALSE(acme.vatNumber.has_value());
    EXPECT_FALSE(acme.location.has_value());
    EXPECT_EQ(acme.companyNameEn, QStringLiteral("Acme"));
    EXPECT_EQ(acme.companyNameAr, QStringLiteral("شركة Acme"));
    EXPECT_TRUE(acme.solutions.isEmpty());
    EXPECT_FALSE(acme.functionType.has_value());
    const TenantEntity& globex = entity.tenants[1];
    EXPECT_EQ(globex.logoSquarePath, QStringLiteral("https://cdn/logo.png"));
    EXPECT_EQ(globex.departments, (QList<DepartmentEntity>{{3, "Ops", true}}));
    ASSERT_TRUE(globex.location.has_value());
    EXPECT_EQ(globex.location->id, 12);
    EXPECT_TRUE(globex.location->isActive);
    EXPECT_EQ(entity.user, (UserInfo{5, "Sara", QStringLiteral("sara@example.com"), {}}));

    // "is_active" other than 1 is inactive.
    for (int flag : {0, 2}) {
        QJsonObject tenant = located;
        // QJsonObject has value semantics, so this is a copy and has to be written back into the
        // tenant below to take effect.
        QJsonObject location = tenant["location"].toObject();
        location["is_active"] = flag;
        tenant["location"] = location;
        EXPECT_FALSE(toEntity(TenantMapper::fromJson(tenant)).location->isActive) << flag;
    }
    // Encoding gives the same keys back.
    const auth_models::Tenant model = TenantMapper::fromJson(located);
    // Compares models and not JSON texts, so key order and filled-in defaults don't matter, while
    // a field lost in encoding would show.
    EXPECT_EQ(TenantMapper::fromJson(TenantMapper::toJson(model)), model);
}

TEST(SignInModels, MissingRequiredKeysFailNamingTheKey) {
    // Pairs a key with a function that damages a good answer at just that key, so the error can't
    // come from elsewhere.
    struct Case {
        const char* key;
        std::function<void(QJsonObject&)> spoil;
    };
    // The tenants key is set to null, not removed: null has to count as missing too.
    const std::vector<Case> cases = {
        {"token", [](QJsonObject& o) { o.remove("token"); }},
        {"tenants", [](QJsonObject& o) { o["tenants"] = QJsonValue(); }},
        {"company_name.en",
         [](QJsonObject& o) {
             // Arrays and objects come out as copies, so the change is written back level by
             // level, from the tenant to the list to the body.
             QJsonArray tenants = o["tenants"].toArray();
             QJsonObject t = tenants[0].toObject();
             t["company_name"] = QJsonObject{{"ar", "أ"}};
             tenants[0] = t;
             o["tenants"] = tenants;
         }},
        {"permissions",
         [](QJsonObject& o) {
             QJsonArray tenants = o["tenants"].toArray();
             QJsonObject t = tenants[0].toObject();
             t.remove("permissions");
             tenants[0] = t;
             o["tenants"] = tenants;
         }},
    };
    for (const Case& c : cases) {
        QJsonObject body = answerObject(QJsonArray{tenantJson("acme", "Acme")});
        c.spoil(body);
        try {
            UserResponseMapper::fromJson(body);
            // Reached when the mapper accepted the spoiled body. An exception of another type
            // isn't caught here and fails the test as well.
            ADD_FAILURE() << c.key << " was not required";
        } catch (const JsonReadError& e) {
            // The message has to contain the part before the dot: for "company_name.en" it is
            // enough that "company_name" appears.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.key).section(u'.', 0, 0))) << e.what();
        }
    }
}

TEST(SignInModels, ParametersAndResponsesShowNoSecret) {
    const LoginParams login{"sara@example.com", IdentifierType::email, "pw-SECRET"};
    EXPECT_EQ(login.describe(), QStringLiteral("LoginParams(sara@example.com — email)"));
    // The request body must carry the password, unlike the describe text just above.
    EXPECT_EQ(login.toBody(), (QJsonObject{{"email", "sara@example.com"}, {"password", "pw-SECRET"}}));
    const OtpResponse otp = OtpResponseMapper::fromJson(QJsonObject{{"message", QJsonObject{}}, {"otp", 9876}, {"is_expired", false}});
    const UserResponse user = UserResponseMapper::fromJson(answerObject({}));
    const OtpVerifyParams verify{"+9665", "9876"};
    const CreatePasswordParams create{"+9665", "pw-SECRET", "9876"};
    // Covers both the response models and the entities made from them, since each has a describe
    // of its own.
    const QStringList texts{otp.describe(), toEntity(otp).describe(), user.describe(), toEntity(user).describe(),
                            verify.describe(), create.describe()};
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("9876"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SECRET"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("user-token-5"))) << text.toStdString();
    }
    // What describe leaves out must still survive the trip through a map, or a restored user would
    // come back without its token.
    EXPECT_EQ(UserEntity::fromMap(toEntity(user).toMap()), toEntity(user));
    EXPECT_EQ(OtpEntity::fromMap(toEntity(otp).toMap()), toEntity(otp));
}

// A secure storage that fails every call.
struct BrokenStorage final : SecureStorage {
    // The co_return after the throw is never reached, but it makes the function a coroutine. The
    // exception is then stored in the task and surfaces when it is awaited, not at the call
    // itself.
    QCoro::Task<std::optional<QString>> read(QString) override { throw std::runtime_error("keyring locked"); co_return {}; }
    QCoro::Task<bool> write(QString, QString) override { throw std::runtime_error("keyring locked"); co_return false; }
    QCoro::Task<bool> remove(QString) override { throw std::runtime_error("keyring locked"); co_return false; }
    QCoro::Task<bool> contains(QString) override { throw std::runtime_error("keyring locked"); co_return false; }
};

TEST(CredentialCache, UnusableEntriesReadAsNothingAndBrokenOnesFail) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    AuthCacheRepositoryImpl cache(storage);
    EXPECT_FALSE(await(cache.has()));
    // An empty store is a success holding no credentials, which callers can tell apart from a
    // failed read.
    EXPECT_EQ(await(cache.load()).value(), std::optional<CachedCredentials>());

    struct Case {
        const char* name;
        QString entry;
        bool readsAsNothing;  // else: fails with the storage failure
    };
    // The first four entries are valid JSON of the wrong content and read as no credentials. The
    // last can't be parsed at all and counts as a failure.
    const std::vector<Case> cases = {
        {"type in other letter case", R"({"identifier":"a@b.c","type":"Email","password":"p"})", true},
        {"type naming nothing", R"({"identifier":"a@b.c","type":"sms","password":"p"})", true},
        {"password missing", R"({"identifier":"a@b.c","type":"email"})", true},
        {"a list", R"(["a@b.c"])", true},
        {"not JSON", "a@b.c:p", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes to the storage directly, past the cache's own store, to plant entries the cache
        // wouldn't produce.
        await(storage->write(AuthCacheRepositoryImpl::kKey, c.entry));
        // The presence check doesn't look at the content, so it is true even where load then finds
        // nothing usable.
        EXPECT_TRUE(await(cache.has()));
        const auto loaded = await(cache.load());
        if (c.readsAsNothing) {
            ASSERT_TRUE(loaded.has_value());
            EXPECT_EQ(*loaded, std::optional<CachedCredentials>());
        } else {
            ASSERT_FALSE(loaded.has_value());
            // An entry that can't be parsed gives the same failure as a storage that can't be
            // reached.
            EXPECT_EQ(loaded.error().en, QStringLiteral("Secure storage unavailable"));
            EXPECT_EQ(loaded.error().ar, QStringLiteral("تعذر الوصول إلى التخزين الآمن"));
            EXPECT_EQ(loaded.error().icon, FailureIcons::lock);
        }
    }

    // A second user's credentials replace the first; clearing removes them.
    ASSERT_TRUE(await(cache.store(CachedCredentials{"a@b.c", IdentifierType::email, "p1"})).has_value());
    ASSERT_TRUE(await(cache.store(CachedCredentials{"+966500", IdentifierType::phone, "p2"})).has_value());
    EXPECT_EQ(await(cache.load()).value(), std::optional(CachedCredentials{"+966500", IdentifierType::phone, "p2"}));
    // Pins the exact stored text, including the key order. A QJsonObject sorts its keys and would
    // put "password" before "type".
    EXPECT_EQ(*await(storage->read(AuthCacheRepositoryImpl::kKey)),
              QStringLiteral(R"({"identifier":"+966500","type":"phone","password":"p2"})"));
    ASSERT_TRUE(await(cache.clear()).has_value());
    EXPECT_FALSE(await(cache.has()));

    AuthCacheRepositoryImpl broken(std::make_shared<BrokenStorage>());
    // With a failing storage the presence check answers false and doesn't throw, while store,
    // clear and load return the failure.
    EXPECT_FALSE(await(broken.has()));
    for (const auto& result : {await(broken.store(CachedCredentials{})), await(broken.clear())})
        EXPECT_EQ(result.error().en, QStringLiteral("Secure storage unavailable"));
    // The text of the original exception is kept under "cause" in the details.
    EXPECT_EQ(await(broken.load()).error().details, (QJsonObject{{"cause", "keyring locked"}}));
    const CachedCredentials secret{"a", IdentifierType::email, "pw-SECRET"};
    EXPECT_FALSE(secret.describe().contains("SECRET"));
}

// Malformed answers of each call end as the repository's server-error Failure: a missing token, a
// tenant without its English name, a list, a text; nothing escapes as an exception.
TEST(SignInRepository, MalformedAnswersAreFailuresNotExceptions) {
    AuthWorld auth;
    // The Arabic name is still there, so the missing English one is the sole defect.
    QJsonObject noEnglish = tenantJson("acme", "ACME");
    noEnglish["company_name"] = QJsonObject{{"ar", "أكمي"}};
    QJsonObject withoutToken = answerObject(QJsonArray{tenantJson("acme", "ACME")});
    withoutToken.remove("token");
    using Call = std::function<std::optional<Failure>()>;
    // The three calls are wrapped to be run later, once the loop has queued the answer they should
    // meet.
    const Call signIn = [&] { return failureOf(await(auth.repository->signIn(LoginParams{"sara@example.com", IdentifierType::email, "pw"}))); };
    const Call otp = [&] { return failureOf(await(auth.repository->otpRequest(SendOtpRequestParams{"+966501234567", "login", "en"}))); };
    const Call verify = [&] { return failureOf(await(auth.repository->verifyOtp(OtpVerifyParams{"+966501234567", "1234"}))); };
    struct Case {
        const char* name;
        QString path;
        QByteArray body;
        Call call;
    };
    // Each row names a path and the call that requests it; the two must match, or the queued
    // answer wouldn't be the one received.
    const std::vector<Case> cases = {
        {"a sign-in without its token", "/api/auth/login", QJsonDocument(withoutToken).toJson(), signIn},
        {"a tenant without its English name", "/api/auth/login", signInAnswer(QJsonArray{noEnglish}), signIn},
        {"tenants that are no list", "/api/auth/login",
         QJsonDocument(QJsonObject{{"user", QJsonObject{{"id", 5}}}, {"token", "t"}, {"tenants", "acme"}}).toJson(), signIn},
        {"a code answer without its message", "/api/auth/password/request-reset", R"({"status":"ok"})", otp},
        {"a verify answer that is a list", "/api/auth/password/verify-otp", "[true]", verify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is 200 in all cases, so the failure has to come from reading the body and not
        // from the HTTP status.
        auth.world.central.onNext("POST", c.path, answer(200, c.body));
        const std::optional<Failure> failure = c.call();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->en, QStringLiteral("Something Went Wrong!"));
        EXPECT_FALSE(failure->ar.isEmpty());
    }
}

}  // namespace
