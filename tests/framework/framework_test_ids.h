// Resource numbers of the framework tests' own dialog.
#pragma once

#define IDD_TEST_DIALOG 200
#define IDC_TEST_OWNERDRAW 201
#define IDC_TEST_PLAIN 202
