/*
 * Runs a real HTTPS server on a loopback port and checks that HttpClient accepts its certificate
 * only when told to trust it, and only under the name it was issued for. SetUp makes a key and
 * certificate, writes the certificate to a PEM file and starts the server on its own thread. Get
 * then sends one request and keeps calling Poll on the test thread until the callback fills in the
 * result. TearDown stops the server before joining its thread, since the listening call returns
 * only after the stop.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpClient;
using engine::HttpResponse;

struct Certificate {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, X509_free};
};

// A throwaway self-signed certificate for 127.0.0.1, made fresh for each run.
Certificate MakeCertificate() {
  Certificate c;
  c.key.reset(EVP_EC_gen("P-256"));
  c.cert.reset(X509_new());
  X509* x = c.cert.get();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows the
  // extensions added below.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, c.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  // The alternative name is what a client compares with the IP address in the URL. CA:TRUE lets
  // the same certificate act as its own trust anchor when it is loaded as a CA bundle.
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(x, ext, -1);
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers every field and extension set above.
  X509_sign(x, c.key.get(), EVP_sha256());
  return c;
}

class HttpClientTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    certificate_ = MakeCertificate();
    ASSERT_TRUE(certificate_.key && certificate_.cert);
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/capshot-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    caPath_ = (folder_ / "ca.pem").string();
    FILE* pem = fopen(caPath_.c_str(), "w");
    ASSERT_NE(pem, nullptr);
    PEM_write_X509(pem, certificate_.cert.get());
    fclose(pem);

    server_ = std::make_unique<httplib::SSLServer>(certificate_.cert.get(), certificate_.key.get());
    ASSERT_TRUE(server_->is_valid());
    server_->Get("/secret", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("over tls", "text/plain");
    });
    // Binding before the thread starts means port_ is settled before a test builds a URL from it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // gtest runs TearDown even when an ASSERT ended SetUp early, so the server may be null and the
    // thread never started.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    fs::remove_all(folder_);
  }

  HttpResponse Get(HttpClient& client, const std::string& host) {
    std::optional<HttpResponse> result;
    client.Send({.url = "https://" + host + ":" + std::to_string(port_) + "/secret", .timeoutSeconds = 10},
                [&](HttpResponse&& response) { result = std::move(response); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!result && std::chrono::steady_clock::now() < giveUp) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(result.has_value());
    return result.value_or(HttpResponse{});
  }

  Certificate certificate_;
  fs::path folder_;
  std::string caPath_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

// With no CA bundle given, nothing vouches for the self-signed certificate. Looking for
// "certificate" in the error tells this refusal apart from a failed connection.
TEST_F(HttpClientTlsTest, UntrustedCertificateIsRefused) {
  HttpClient client;
  HttpResponse response = Get(client, "127.0.0.1");
  EXPECT_TRUE(response.networkError);
  EXPECT_TRUE(response.body.empty());
  EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
}

TEST_F(HttpClientTlsTest, TrustedCertificateWorksOnlyForItsOwnHost) {
  HttpClient client(HttpClient::Options{.caBundlePath = caPath_});
  HttpResponse response = Get(client, "127.0.0.1");
  ASSERT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.Text(), "over tls");

  // Same server and trusted certificate, but the name asked for is not the one it was made for.
  response = Get(client, "localhost");
  EXPECT_TRUE(response.networkError);
  EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
}

}  // namespace
