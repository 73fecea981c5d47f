// The demo data archive, built once per build folder by the demo-data builder (the target
// test_demo_archive) and copied into a test's folder, so that a test reads the very archive the
// builder writes without writing it again. A test that needs an archive of changed sources still
// builds its own.
#pragma once

#include <string>

namespace zorel::test {

// The folder the build wrote the demo archive into (DATA0.ZRL, DATA1.ZRL and res/).
[[nodiscard]] const std::string& BuiltDemoArchiveFolder();

// Copies the built demo archive into folder (made when missing; files there of the same names
// are replaced). False, with the reason, when the build wrote no archive or a copy fails.
[[nodiscard]] bool CopyDemoArchive(const std::string& folder, std::string* error = nullptr);

}  // namespace zorel::test
