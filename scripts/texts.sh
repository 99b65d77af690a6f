#!/usr/bin/env bash
# Lists every numbered text a language file may give, by the program that shows it:
#   bash scripts/texts.sh              every program, each under a line "## <program>.lang"
#   bash scripts/texts.sh PROGRAM      one program (zelapp, x9kimager, uninstall, zelcab): its
#                                      output is a language file of that program in English
# Within a program each source file starts with a line "# <file>", then one line a text: the
# number, a tab and the English, written as a language file writes it ("\n" a line break), so a
# line can be copied into a language file as it is. A number is listed once for each program.
#
# A text is found however the code hands its number to the table: an entry of a built-in table
# ({number, "English"}), a call with the number and its English (any function: UiText, a lambda,
# a helper), the English held in a constant, a number given by a named constant, and a first
# number plus an index into a list of English words (62307 + i, effects[i]). A number whose
# English the code makes of older texts at run time shows its English as those texts read.
#
# MNEMORA_TEXTS_TREE names another source tree to read instead of this one (the tests' fixtures).
set -euo pipefail
cd "${MNEMORA_TEXTS_TREE:-$(dirname "$0")/..}"
wanted=${1:-}
perl -e '
use strict;
use warnings;

# The programs that load a language file, the folders whose code each one runs and the built-in
# tables each one registers. The players share a folder and their texts; the file-manager helper
# (shellext/) speaks through ZELapp'"'"'s file beside it. core/ui/ZelStrings.cpp is ZELapp'"'"'s table:
# the image editor gives 128 other words.
my @programs = (
    [zelapp => [qw(core zelapp organizer albumview protector create uninstall shellext keyguard)], []],
    [x9kimager => [qw(core editor)], [qw(core/ui/ZelStrings.cpp core/ui/ZelStrings.h)]],
    [uninstall => [qw(core uninstall)], [qw(core/ui/ZelStrings.cpp core/ui/ZelStrings.h)]],
    [zelcab => [qw(core players albumview)], [qw(core/ui/ZelStrings.cpp core/ui/ZelStrings.h)]],
);
my $wanted = shift // "";
die "texts.sh: no program \"$wanted\" (zelapp, x9kimager, uninstall, zelcab)\n"
    if $wanted ne "" && !grep { $_->[0] eq $wanted } @programs;

my $literal = qr/(?:(?:u8|L)?"(?:[^"\\\n]|\\.)*"\s*)+/;

# A C string literal (adjacent ones joined) as a language file writes it. A language file knows
# \n, \t and \\ only: any other escape in a table would reach the screen as it stands.
sub english {
    my ($text, $where) = @_;
    my $joined = "";
    $joined .= $1 while $text =~ /"((?:[^"\\\n]|\\.)*)"/g;
    my $out = "";
    while ($joined =~ /\G(?:\\(.)|([^\\]+))/gs) {
        if (defined $2) { $out .= $2; next; }
        my $c = $1;
        if ($c eq "n" || $c eq "t" || $c eq "\\") { $out .= "\\$c"; }
        elsif ($c eq "\"" || $c eq "\x27" || $c eq "?") { $out .= $c; }
        else { die "$where: the escape \\$c cannot be written in a language file\n"; }
    }
    return $out;
}

# The code without comments; strings and raw strings kept whole (a raw string as an empty one).
sub code_of {
    my ($file) = @_;
    open my $in, "<", $file or die "$file: $!";
    local $/;
    my $code = <$in>;
    $code =~ s{(R"(\w*)\((?s:.*?)\)\2")|("(?:[^"\\\n]|\\.)*"|\x27(?:[^\x27\\\n]|\\.)*\x27)|//[^\n]*|/\*(?s:.*?)\*/}
              {defined $1 ? "\"\"" : defined $3 ? $3 : " "}ge;
    return $code;
}

sub files_under {
    my @files;
    for my $folder (@_) {
        open my $find, "-|", "find", $folder, "-name", "*.cpp", "-o", "-name", "*.h" or die;
        chomp(my @found = <$find>);
        push @files, @found;
    }
    return sort @files;
}

sub is_text_number {
    my ($n) = @_;
    $n -= 100000 if $n >= 100000;  # the image editor'"'"'s menu texts
    return $n == 128 || ($n >= 9001 && $n <= 9013) || ($n >= 32768 && $n <= 62999);
}

my $qualified = qr/(?:\w+::)*(\w+)/;
my $number_expr = qr/(?:MenuTextId\(\s*$qualified\s*\)|$qualified)(?:\s*\+\s*(?:static_cast<\w+>\(|\w+\()?\s*(\w+)\s*\)?)?/;
my $older_expr = qr/(?:(?:LoadResString\(\s*(?:\w+::)*\w+\s*\)|$literal)\s*\+?\s*)+/;
my $english_expr = qr/($literal)|$qualified(?:\s*\[\s*(\w+)\s*\])?(?:\.c_str\(\))?/;

for my $program (@programs) {
    my ($name, $folders, $not_shown) = @$program;
    next if $wanted ne "" && $wanted ne $name;
    my %skip = map { $_ => 1 } @$not_shown;
    my @files = grep { !$skip{$_} } files_under(@$folders);
    my %code = map { $_ => code_of($_) } @files;
    # Named numbers, words and lists of words: of the file first, else of any file of the program.
    my (%int, %word, %list);
    for my $file (@files) {
        my $code = $code{$file};
        $int{$file}{$1} = $2 while $code =~ /\b(\w+)\s*=\s*([0-9]+)\s*[;,}]/g;
        while ($code =~ /\b(\w+)\s*(?:\[\s*\w*\s*\])?\s*=\s*($literal);/g) {
            $word{$file}{$1} = english($2, "$file: $1");
        }
        while ($code =~ /\b(\w+)\s*(?:\[[^\]]*\])?\s*=\s*\{+\s*((?:$literal\s*,\s*)*$literal),?\s*\}/g) {
            my ($array, $items) = ($1, $2);
            my @words;
            push @words, english($1, "$file: $array") while $items =~ /($literal)/g;
            $list{$file}{$array} = \@words;
        }
        # A function that answers a list of words: "Name() { static ... table = {...}; return table; }".
        while ($code =~ /\b(\w+)\(\)\s*\{\s*static\s+const[^=;{]*=\s*\{\s*((?:$literal\s*,\s*)*$literal),?\s*\}\s*;\s*return\s+\w+;\s*\}/g) {
            my ($function, $items) = ($1, $2);
            my @words;
            push @words, english($1, "$file: $function") while $items =~ /($literal)/g;
            $list{$file}{"$function()"} = \@words;
        }
    }
    my $lookup = sub {
        my ($kind, $file, $key) = @_;
        return $kind->{$file}{$key} if exists $kind->{$file}{$key};
        for my $other (@files) { return $kind->{$other}{$key} if exists $kind->{$other}{$key}; }
        return undef;
    };
    my $resolve_number = sub {
        my ($file, $menu, $plain) = @_;
        my $token = $menu // $plain;
        my $n = $token =~ /^[0-9]+$/ ? $token : $lookup->(\%int, $file, $token);
        return undef unless defined $n;
        $n += 100000 if defined $menu;
        return is_text_number($n) ? $n : undef;
    };

    my (%listed, %text_of, @out);
    for my $file (@files) {
        my $code = $code{$file};
        my @lines;
        my $add = sub {
            my ($n, $text) = @_;
            if (exists $text_of{$n}) {
                die "texts.sh: $name shows $n as \"$text_of{$n}\" and as \"$text\" ($file)\n"
                    if $text_of{$n} ne $text;
                return;
            }
            $text_of{$n} = $text;
            push @lines, "$n\t$text";
        };
        while ($code =~ /[({,](?=\s*$number_expr\s*,\s*(?:$english_expr)\s*[,)}])/g) {
            my ($menu, $plain, $offset, $lit, $ident, $index) = ($1, $2, $3, $4, $5, $6);
            my $n = $resolve_number->($file, $menu, $plain);
            next unless defined $n;
            if (defined $lit) {
                next if defined $offset || $lit =~ /^"\s*"$/;
                $add->($n, english($lit, "$file: $n"));
            } elsif (defined $offset) {
                my $words = defined $index && $index eq $offset ? $lookup->(\%list, $file, $ident) : undef;
                next unless $words;
                $add->($n + $_, $words->[$_]) for 0 .. $#$words;
            } elsif (defined(my $w = $lookup->(\%word, $file, $ident))) {
                $add->($n, $w);
            }
        }
        # A list of words and the number of its first: Helper(list, Names(), kFirstName).
        while ($code =~ /$qualified\(\)\s*,\s*$number_expr\s*\)/g) {
            my ($function, $menu, $plain, $offset) = ($1, $2, $3, $4);
            my $words = $lookup->(\%list, $file, "$function()");
            my $n = $resolve_number->($file, $menu, $plain);
            next unless $words && defined $n && !defined $offset;
            $add->($n + $_, $words->[$_]) for 0 .. $#$words;
        }
        push @out, "# $file\n", map { "$_\n" } @lines if @lines;
    }
    # Texts made of older numbered texts at run time: UiString(number, older) with `older` made
    # of LoadResString(n) and literals, there or in a variable. Their English is those texts as
    # they read today.
    for my $file (@files) {
        my @lines;
        while ($code{$file} =~ /\bUiString\(\s*$number_expr\s*,\s*(?:(\w+)\s*\)|($older_expr)\))/g) {
            my ($menu, $plain, $offset, $older, $made) = ($1, $2, $3, $4, $5);
            next if defined $offset;
            my $n = $resolve_number->($file, $menu, $plain);
            next if !defined $n || exists $text_of{$n};
            ($made) = $code{$file} =~ /\b\Q$older\E\s*=\s*($older_expr);/ if defined $older;
            die "texts.sh: $file: cannot tell the English of $n\n" unless defined $made;
            my $text = "";
            while ($made =~ /LoadResString\(\s*$qualified\s*\)|($literal)/g) {
                if (defined $2) { $text .= english($2, "$file: $n"); next; }
                my $older_n = $resolve_number->($file, undef, $1);
                die "texts.sh: $file: $n is made of an unknown text $1\n"
                    unless defined $older_n && exists $text_of{$older_n};
                $text .= $text_of{$older_n};
            }
            $text_of{$n} = $text;
            push @lines, "$n\t$text";
        }
        push @out, "# $file\n", map { "$_\n" } @lines if @lines;
    }
    print "## $name.lang\n" if $wanted eq "";
    print @out;
}
' "$wanted"
