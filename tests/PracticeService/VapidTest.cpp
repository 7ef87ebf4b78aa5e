#include "PracticeService/Push/Vapid.h"
#include "SignedToken.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>

#include <openssl/pem.h>

#include <set>

namespace trellisport::practice {
namespace {

using std::chrono::hours;

class VapidTest : public testing::Test {
protected:
    [[nodiscard]] Vapid vapid() const { return {m_file, "https://service.test"}; }
    [[nodiscard]] static SignedToken tokenOf(const Vapid &vapid, const std::string &endpoint)
    {
        const auto value = vapid.authorization(endpoint, now);
        return readAuthorization(value.value_or("")).value_or(SignedToken());
    }
    [[nodiscard]] QByteArray content() const
    {
        QFile file(QString::fromStdString(m_file.string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray &text) const
    {
        QFile file(QString::fromStdString(m_file.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    /// A new key's PEM, on a curve or as RSA.
    static QByteArray keyText(EVP_PKEY *key)
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        char *bytes = nullptr;
        const long size = BIO_get_mem_data(bio, &bytes);
        QByteArray text(bytes, size);
        BIO_free(bio);
        EVP_PKEY_free(key);
        return text;
    }

    static constexpr Vapid::Clock::time_point now{std::chrono::seconds(1'800'000'000)};
    QTemporaryDir m_folder;
    std::filesystem::path m_file =
        std::filesystem::path(m_folder.path().toStdString()) / "push-key.pem";
};

TEST_F(VapidTest, TheKeysOwnerSignsWhoPostsWhereAndUntilWhen)
{
    const Vapid sender = vapid();
    const SignedToken token = tokenOf(sender, "https://push.test/send/abc?d=e");
    EXPECT_TRUE(token.isGenuine);
    EXPECT_EQ(token.key, sender.publicKey());
    EXPECT_EQ(token.header, (QJsonObject{{QStringLiteral("typ"), QStringLiteral("JWT")},
                                         {QStringLiteral("alg"), QStringLiteral("ES256")}}));
    EXPECT_EQ(token.claims,
              (QJsonObject{{QStringLiteral("aud"), QStringLiteral("https://push.test")},
                           {QStringLiteral("exp"), 1'800'000'000 + 12 * 3600},
                           {QStringLiteral("sub"), QStringLiteral("https://service.test")}}));
}

TEST_F(VapidTest, TheAudienceIsTheEndpointsOrigin)
{
    const Vapid sender = vapid();
    for (const auto &[endpoint, origin] :
         {std::pair("https://push.test", "https://push.test"),
          std::pair("https://push.test:443/a", "https://push.test"),
          std::pair("https://push.test:8443/a/b#c", "https://push.test:8443"),
          std::pair("https://user:word@push.test/a", "https://push.test"),
          std::pair("https://PUSH.test/A", "https://push.test"),
          std::pair("https://127.0.0.1:4001/push/1", "https://127.0.0.1:4001"),
          std::pair("https://[::1]:4001/push/1", "https://[::1]:4001")}) {
        EXPECT_EQ(tokenOf(sender, endpoint).claims[QLatin1String("aud")].toString().toStdString(),
                  origin)
            << endpoint;
    }
}

TEST_F(VapidTest, TheSignatureHoldsForLessThanADayWhateverTheClock)
{
    EXPECT_LE(Vapid::life, hours(12));
    const auto value = vapid().authorization("https://push.test/a", Vapid::Clock::now());
    const auto until =
        readAuthorization(value.value_or(""))->claims[QLatin1String("exp")].toInteger();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Vapid::Clock::now().time_since_epoch())
            .count();
    EXPECT_GT(until, seconds + 3600);
    EXPECT_LE(until, seconds + 43'200);
}

// Numbers with leading zeros come up once in some hundred signatures.
TEST_F(VapidTest, EverySignatureHasItsFullLength)
{
    const Vapid sender = vapid();
    std::set<std::string> seen;
    for (int count = 0; count < 1000; ++count) {
        const auto value = sender.authorization("https://push.test/a", now);
        ASSERT_TRUE(value);
        ASSERT_TRUE(readAuthorization(*value)->isGenuine) << *value;
        seen.insert(*value);
    }
    EXPECT_EQ(seen.size(), 1000U);
}

TEST_F(VapidTest, ThePublicKeyIsAnUncompressedPointForBrowsers)
{
    const std::string key = vapid().publicKey();
    EXPECT_EQ(key.size(), 87U);
    EXPECT_EQ(key.find_first_of("+/=\n"), std::string::npos);
    const QByteArray point =
        QByteArray::fromBase64(QByteArray::fromStdString(key), QByteArray::Base64UrlEncoding);
    EXPECT_EQ(point.size(), 65);
    EXPECT_EQ(point.front(), '\x04');
}

TEST_F(VapidTest, ThePairLastsAndIsForTheUserAlone)
{
    const std::string first = vapid().publicKey();
    const QByteArray text = content();
    EXPECT_EQ(vapid().publicKey(), first);
    EXPECT_EQ(content(), text);
    EXPECT_EQ(tokenOf(vapid(), "https://push.test").key, first);
    EXPECT_TRUE(tokenOf(vapid(), "https://push.test").isGenuine);
    EXPECT_EQ(std::filesystem::status(m_file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const QTemporaryDir other;
    EXPECT_NE(Vapid(std::filesystem::path(other.path().toStdString()) / "key", "https://a.test")
                  .publicKey(),
              first);
}

TEST_F(VapidTest, APairMadeElsewhereIsTakenHoweverItsPointIsWritten)
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    EVP_PKEY_set_utf8_string_param(key, "point-format", "compressed");
    const QByteArray text = keyText(key);
    write(text);
    EXPECT_EQ(vapid().publicKey().size(), 87U);
    EXPECT_TRUE(tokenOf(vapid(), "https://push.test").isGenuine);
    EXPECT_EQ(content(), text);
}

TEST_F(VapidTest, WhatIsNoSuchPairIsReplaced)
{
    for (const QByteArray &text :
         {QByteArray(), QByteArray("no key"),
          keyText(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-384")),
          keyText(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp256k1")),
          keyText(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")),
          keyText(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t(2048)))}) {
        write(text);
        const Vapid sender = vapid();
        EXPECT_EQ(sender.publicKey().size(), 87U);
        EXPECT_TRUE(tokenOf(sender, "https://push.test").isGenuine);
        EXPECT_NE(content(), text);
        EXPECT_EQ(vapid().publicKey(), sender.publicKey());
    }
}

// With a new pair in its place every browser would have to subscribe again.
TEST_F(VapidTest, AFileThatCanNotBeReadIsAnErrorAndStays)
{
    const QByteArray text(65'537, '#');
    write(text);
    EXPECT_THROW(vapid(), VapidError);
    EXPECT_EQ(content(), text);
}

TEST_F(VapidTest, AFileThatCanNotBeWrittenIsAnError)
{
    EXPECT_THROW(Vapid("/proc/self/push-key.pem", "https://a.test"), VapidError);
}

} // namespace
} // namespace trellisport::practice
