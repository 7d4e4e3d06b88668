// A client library that cannot serve is reported at the connection's first use, naming the library.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"

#include <gtest/gtest.h>

namespace quivanel::fb {
namespace {

Error openWith(const std::string& vendorLib) {
    ConnectionSettings settings;
    settings.vendorLib = vendorLib;
    settings.database = "/tmp/quivanel-nao-existe.fdb";
    Connection connection(settings);  // nothing is loaded before the first use
    try {
        connection.open();
    } catch (const Error& e) {
        EXPECT_FALSE(connection.connected());
        return e;
    }
    ADD_FAILURE() << "open() succeeded with " << vendorLib;
    return Error(ErrorKind::Other, "", "");
}

TEST(ClientLibrary, MissingLibraryIsNamed) {
    const Error e = openWith("/pasta/que/nao/existe/libfbclient.so.2");
    EXPECT_EQ(e.kind(), ErrorKind::ClientLibrary);
    EXPECT_NE(std::string(e.what()).find("/pasta/que/nao/existe/libfbclient.so.2"), std::string::npos) << e.what();
}

TEST(ClientLibrary, LibraryWithoutTheEntryPointsIsNamedWithTheMissingOne) {
    const Error e = openWith("libz.so.1");
    EXPECT_EQ(e.kind(), ErrorKind::ClientLibrary);
    const std::string text = e.what();
    EXPECT_NE(text.find("libz.so.1"), std::string::npos) << text;
    EXPECT_NE(text.find("isc_attach_database"), std::string::npos) << text;
}

}  // namespace
}  // namespace quivanel::fb
