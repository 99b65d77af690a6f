#pragma once
// Runs one of this source tree's scripts as the build and test commands do, for the tests that
// give it a small fixture instead of the tree.

#include "tests/common/WaitLimits.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace scripttest {

struct ScriptEnd {
    bool ended = false;  // within the limit
    int code = -1;
    std::string output;  // standard output and error together
};

// `program` (python3, bash) with the script of scripts/ named `script` and `arguments`;
// `environment` holds NAME, value pairs added to the test's own.
inline ScriptEnd RunScript(const QString& program, const std::string& script, const QStringList& arguments,
                           const std::vector<std::pair<QString, QString>>& environment = {}) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment) variables.insert(name, value);
    process.setProcessEnvironment(variables);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList{QString::fromStdString(MNEMORA_SOURCE_DIR "/scripts/" + script)} + arguments);
    ScriptEnd end;
    end.ended = process.waitForFinished(testenv::kEventLimitMs) && process.exitStatus() == QProcess::NormalExit;
    end.code = process.exitCode();
    end.output = process.readAll().toStdString();
    if (!end.ended)
        process.kill();
    return end;
}

}  // namespace scripttest
