<html>
<body>
<h1><?php echo "Hello, $name"; ?></h1>
<a href="<?= $url ?>">link</a>
<?php
// a PHP block over several lines
$total = 0;
foreach ($items as $item) {
    $total += $item['price'] * 1.2;
}
/* a comment */ echo 'C:\\';
?>
<script language="javascript"><?php echo $x; ?>var y = 2;
document.write("<b>" + y + "</b>");
</script>
<style type="text/css">h1 { color: <?php echo $colour ?>; }</style>
<p>after the style block &amp; the script block</p>
</body>
</html>
