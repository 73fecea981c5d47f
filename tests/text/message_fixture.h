// Message sets built from the source form of the data builder and bound through the real set
// reader, over the text fixture's heap and tables.
#pragma once

#include <map>
#include <string>

#include "tests/text/text_fixture.h"
#include "text/message_manager.h"
#include "text/message_sources.h"
#include "tools/databuild/message_writer.h"

namespace zorel::test {

class MessageFixture : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        GetMessageManager().ClearArgs();
    }
    void TearDown() override {
        ReleaseMessageSet();
        SetMessageRecordSource(nullptr);
        TextFixture::TearDown();
    }
    // Compiles the programs and binds their set.
    void LoadMessages(const std::map<std::uint32_t, std::string>& sources) {
        std::map<std::uint32_t, std::string> programs;
        for (const auto& [id, source] : sources) {
            std::string error;
            ASSERT_TRUE(databuild::CompileMessageProgram(source, &programs[id], &error)) << source << ": " << error;
        }
        LoadPrograms(programs);
    }
    // Binds a set of programs given as bytes, in place of the set bound before.
    void LoadPrograms(const std::map<std::uint32_t, std::string>& programs) {
        ReleaseMessageSet();
        std::string image;
        ASSERT_TRUE(databuild::MessageSetImage(programs, &image));
        ASSERT_TRUE(AttachMessageSet(image.data(), image.size()));
    }
    std::string Text(std::uint32_t id) { return GetMessage(id); }
};

}  // namespace zorel::test
