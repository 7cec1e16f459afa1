/*
 * Registers the tools' output message by name and answers it by listing the current folder again.
 */
#include "shell/main/tool_messages.h"

#include "shell/main/messages.h"

void RegisterToolMessages(Shell *shell) {
    shell->toolWroteOutputMessage = shell->port.registerMessage(shell->port.context, kToolWroteOutputName);
}

bool HandleToolMessage(Shell *shell, unsigned message) {
    // Before registration the stored number is 0, so a message of 0 must not count as a match.
    if (message == 0 || message != shell->toolWroteOutputMessage) return false;
    shell->port.refreshFolderListing(shell->port.context);
    return true;
}
