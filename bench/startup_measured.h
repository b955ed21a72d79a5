// The hold of a start-up probe after it has reported "loaded", until the benchmark has read its figures.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <unistd.h>

// Runs `then` once standard input has a line or has ended: the benchmark writes one when it has read the
// process tree's processor time at "loaded", so that what the probe does after it (the program ends its
// run, saving its records) never counts towards those figures, however late a busy machine lets the
// benchmark read them. From a terminal, Enter goes on.
inline void afterFiguresRead(QObject* context, std::function<void()> then) {
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context);
    QObject::connect(input, &QSocketNotifier::activated, context, [input, then] {
        input->setEnabled(false);
        input->deleteLater();
        then();
    });
}
