#!/usr/bin/env bash
# Lists every numbered text a language file may give: the texts the windows show beside their
# numbers (UiText/UiString in ZELapp's and the players' folders) and the image editor's and the
# uninstaller's tables. Each source file starts with a line "# <file>", then one line a text: the
# number, a tab and the English, written as a language file writes it ("\n" a line break), so a
# line can be copied into a language file as it is. A text that the code makes of older numbered
# texts shows "(made of older texts)".
set -euo pipefail
cd "$(dirname "$0")/.."
calls=$(find core zelapp organizer create protector albumview players -name '*.cpp' -o -name '*.h' | sort)
tables="editor/strings/ImagerStrings.cpp uninstall/UninstallStrings.cpp"
headers="editor/strings/ImagerStrings.h editor/strings/ImagerCommands.h uninstall/UninstallStrings.h"
# shellcheck disable=SC2086
perl -0777 -e '
    my $literal = qr/(?:"(?:[^"\\]|\\.)*"\s*)+/;
    # A C string literal (adjacent ones joined) as a language file writes it.
    sub english {
        my ($text) = @_;
        $text =~ s/"\s*"//g;
        $text =~ s/^\s*"|"\s*$//g;
        $text =~ s/\\"/"/g;
        return $text;
    }
    my ($calls, $tables, $headers) = map { [split " ", $_] } @ARGV;
    my %constant;
    for my $file (@$headers) {
        open my $in, "<", $file or die "$file: $!";
        my $code = <$in>;
        $constant{$1} = $2 while $code =~ /\b(\w+)\s*=\s*([0-9]+)\s*[;,]/g;
    }
    for my $file (@$calls) {
        open my $in, "<", $file or die "$file: $!";
        my $code = <$in>;
        my @lines;
        while ($code =~ /\b(?:UiText|UiString)\(\s*([0-9]+)\s*,\s*($literal)?/g) {
            push @lines, "$1\t" . (defined $2 ? english($2) : "(made of older texts)");
        }
        print "# $file\n", map { "$_\n" } @lines if @lines;
    }
    for my $file (@$tables) {
        open my $in, "<", $file or die "$file: $!";
        my $code = <$in>;
        print "# $file\n";
        while ($code =~ /\{\s*(?:MenuTextId\(\s*(\w+)\s*\)|(\w+))\s*,\s*($literal)\}/g) {
            my ($menu, $name) = ($1, $2 // $1);
            my $number = $name =~ /^[0-9]+$/ ? $name : $constant{$name};
            die "$file: no number for $name\n" unless defined $number;
            $number += 100000 if defined $menu;
            print "$number\t", english($3), "\n";
        }
    }
' "$calls" "$tables" "$headers"
